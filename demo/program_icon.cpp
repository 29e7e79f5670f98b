/*
 * Paints a 32-pixel icon of four bevelled buttons into a row-major pixel vector, then enlarges it
 * by whole scales. Drawn places the buttons on a transparent field through DrawButton, and
 * Enlarged turns each pixel into a square. ProgramIcon gathers scales 1 to MaxScale, each one
 * enlarged from the scale-1 entry.
 */
#include "demo/program_icon.h"

#include <algorithm>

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
// raised, reversed and filled with the accent colour when pressed.
void DrawButton(IconPixels& p, std::int32_t x0, std::int32_t y0, bool pressed) {
  const std::int32_t last = ButtonSize - 1;
  for (std::int32_t y = 0; y < ButtonSize; ++y) {
    for (std::int32_t x = 0; x < ButtonSize; ++x) {
      std::uint32_t c = pressed ? PressedFace : Face;
      const bool outer_top_left = x == 0 || y == 0;
      const bool outer_bottom_right = x == last || y == last;
      const bool inner_top_left = x == 1 || y == 1;
      const bool inner_bottom_right = x == last - 1 || y == last - 1;
      // The outer edge checked first wins the corners it shares. When raised, (13, 0) meets x ==
      // last before y == 0 and turns dark; when pressed, the same pixel meets y == 0 first and is
      // dark too, so both off-diagonal corners stay dark in either state.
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
      // Callers keep x0 + 13 and y0 + 13 below IconSize, and nothing here checks it.
      p[std::size_t(y0 + y) * std::size_t(IconSize) + std::size_t(x0 + x)] = c;
    }
  }
}

// The icon at scale 1 with each of its pixels a square of scale x scale pixels.
IconPixels Enlarged(const IconPixels& one, std::int32_t scale) {
  const std::size_t side = std::size_t(IconSize * scale);
  IconPixels p(side * side);
  for (std::int32_t y = 0; y < IconSize; ++y) {
    // At scale 2, pixel (5, 3) fills columns 10 and 11 of row 6, and the copy below gives row 7
    // the same.
    std::uint32_t* row = &p[std::size_t(y * scale) * side];
    for (std::int32_t x = 0; x < IconSize; ++x)
      std::fill_n(row + std::size_t(x * scale), scale, one[std::size_t(y * IconSize + x)]);
    for (std::int32_t r = 1; r < scale; ++r) std::copy_n(row, side, row + std::size_t(r) * side);
  }
  return p;
}

// The icon at scale 1.
IconPixels Drawn() {
  IconPixels p(std::size_t(IconSize) * std::size_t(IconSize), 0);    // transparent
  // Buttons span 1 to 14 and 17 to 30, which leaves 15 and 16 as the gap and 0 and 31 as the
  // margins, so the sizes add up to IconSize as the assertion requires.
  constexpr std::int32_t second = Margin + ButtonSize + 2 * Margin;  // a two-pixel gap
  static_assert(second + ButtonSize + Margin == IconSize);
  DrawButton(p, Margin, Margin, false);
  DrawButton(p, second, Margin, false);
  DrawButton(p, Margin, second, true);
  DrawButton(p, second, second, false);
  return p;
}

}  // namespace

IconPixels ProgramIconPixels(std::int32_t scale) {
  return scale == 1 ? Drawn() : Enlarged(Drawn(), scale);
}

kiv::WindowIcon ProgramIcon() {
  kiv::WindowIcon icon;
  icon.push_back({IconSize, Drawn()});
  for (std::int32_t scale = 2; scale <= MaxScale; ++scale)
    icon.push_back({IconSize * scale, Enlarged(icon.front().pixels, scale)});
  return icon;
}

}  // namespace kiv
