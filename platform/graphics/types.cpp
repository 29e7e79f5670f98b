#include "platform/graphics/types.h"

#include <array>

namespace kiv {

namespace {

// The system table: one light grey look, as the demonstration's windows expect.
constexpr std::array<TColor, 32> kSystemColors = [] {
  std::array<TColor, 32> t{};
  t.fill(0x00000000);
  t[5] = 0x00FFFFFF;   // clWindow
  t[8] = 0x00000000;   // clWindowText
  t[15] = 0x00F0F0F0;  // clBtnFace
  t[16] = 0x00A0A0A0;  // clBtnShadow
  t[18] = 0x00000000;  // clBtnText
  t[20] = 0x00FFFFFF;  // clBtnHighlight
  return t;
}();

}  // namespace

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) != clSystemColor) return color & 0x00FFFFFF;
  return kSystemColors[color & 0x1F];
}

}  // namespace kiv
