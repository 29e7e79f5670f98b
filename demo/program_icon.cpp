#include "demo/program_icon.h"

#include "platform/ui/device_scale.h"

namespace kiv {

namespace {

constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

constexpr std::uint32_t Highlight = Opaque(0xFFFFFF);
constexpr std::uint32_t Shadow = Opaque(0x8A8A8A);
constexpr std::uint32_t DarkShadow = Opaque(0x3C3C3C);
constexpr std::uint32_t Face = Opaque(0xE4E4E4);
constexpr std::uint32_t PressedFace = Opaque(0x3C7DD2);

constexpr std::int32_t ButtonSize = 14;
constexpr std::int32_t Margin = 1;

// One button at (x0, y0) of the icon at scale 1: a two-pixel bevel, light above and left when
// raised, reversed and filled with the accent colour when pressed. Each of its pixels covers
// scale x scale pixels of `p`.
void DrawButton(IconPixels& p, std::int32_t scale, std::int32_t x0, std::int32_t y0, bool pressed) {
  const std::int32_t last = ButtonSize - 1;
  const std::int32_t size = ButtonSize * scale;
  for (std::int32_t dy = 0; dy < size; ++dy) {
    for (std::int32_t dx = 0; dx < size; ++dx) {
      const std::int32_t x = dx / scale, y = dy / scale;
      std::uint32_t c = pressed ? PressedFace : Face;
      const bool outer_top_left = x == 0 || y == 0;
      const bool outer_bottom_right = x == last || y == last;
      const bool inner_top_left = x == 1 || y == 1;
      const bool inner_bottom_right = x == last - 1 || y == last - 1;
      if (pressed) {
        if (outer_top_left)
          c = DarkShadow;
        else if (outer_bottom_right)
          c = Highlight;
        else if (inner_top_left)
          c = Shadow;
      } else {
        if (outer_bottom_right)
          c = DarkShadow;
        else if (outer_top_left)
          c = Highlight;
        else if (inner_bottom_right)
          c = Shadow;
      }
      const std::int32_t row = y0 * scale + dy, column = x0 * scale + dx;
      p[std::size_t(row) * std::size_t(IconSize * scale) + std::size_t(column)] = c;
    }
  }
}

}  // namespace

IconPixels ProgramIconPixels(std::int32_t scale) {
  const std::int32_t side = IconSize * scale;
  IconPixels p(std::size_t(side) * std::size_t(side), 0);            // transparent
  constexpr std::int32_t second = Margin + ButtonSize + 2 * Margin;  // a two-pixel gap
  static_assert(second + ButtonSize + Margin == IconSize);
  DrawButton(p, scale, Margin, Margin, false);
  DrawButton(p, scale, second, Margin, false);
  DrawButton(p, scale, Margin, second, true);
  DrawButton(p, scale, second, second, false);
  return p;
}

kiv::WindowIcon ProgramIcon() {
  kiv::WindowIcon icon;
  for (std::int32_t scale = 1; scale <= MaxScale; ++scale)
    icon.push_back({IconSize * scale, ProgramIconPixels(scale)});
  return icon;
}

}  // namespace kiv
