// The control's background goes only where no drawn cell covers it. Every case is painted twice:
// over pixels in a colour that nothing draws, and over pixels already in the control's colour,
// where a background painted under every cell (the whole control filled first) would change
// nothing. The two must agree in every pixel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "tests/support/array_btn_fixture.h"

using namespace kiv;

namespace {

constexpr TColor Stale = 0x00123456;       // what the window holds before the repaint
constexpr TColor Background = 0x00336699;  // the control's colour, from its window
constexpr TColor Mark = clRed;             // what the handler draws in each cell

// What the handler of one cell does while the control paints.
enum class Upset { None, HideLater, Regrid, Reshape, Widen, Recolour };

struct Case {
  const char* name;
  std::int32_t scale = 1;
  Byte rows = 2, columns = 3, border = 4, spacing = 5;
  TBtnShape shape = bs3D;
  std::uint64_t hidden = 0;  // bit i: cell i hidden
  std::int32_t width = 0;    // a width of the control's own, if not 0
  TRect clip;                // the part repainted; empty for all of it
  Upset upset = Upset::None;
  Byte upset_in = 0;  // the cell whose handler upsets
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The pixels of the repainted part, in the window's device pixels. A re-grid narrows the control:
// the part it gave up is the window's to repaint, which the change of bounds asked for.
struct Result {
  Bitmap pixels;
  TRect area;
};

Result Painted(const Case& c, TColor before) {
  ArrayBtnRig rig(160, 120, c.scale);
  rig.host.SetColor(Background);
  ArrayBtnProbe& btn = rig.btn;
  btn.SetParentColor(true);
  btn.SetLeft(3);
  btn.SetTop(2);
  btn.SetBorder(c.border);
  btn.SetBtnSpacing(c.spacing);
  btn.SetBtnWidth(20);
  btn.SetBtnHeight(14);
  btn.SetRows(c.rows);
  btn.SetColumns(c.columns);
  btn.SetBtnShape(c.shape);
  if (c.width != 0) btn.SetWidth(c.width);
  for (int i = 0; i < c.rows * c.columns; ++i)
    if (c.hidden >> i & 1) btn.SetBtnStatus(Byte(i), stHidden);
  bool armed = false;  // the upset comes in the repaint under test only
  btn.onBtnPaint = [&](TObject*, Byte n, TBtnStatus) {
    const TRect r = btn.GetBtnRect(n);
    btn.Canvas().SetBrushColor(Mark);
    btn.Canvas().FillRect({r.Left + 4, r.Top + 4, r.Left + 8, r.Top + 8});
    if (n != c.upset_in || !std::exchange(armed, false)) return;
    switch (c.upset) {
      case Upset::None: break;
      case Upset::HideLater: btn.SetBtnStatus(Byte(n + 2), stHidden); break;
      case Upset::Regrid: btn.SetColumns(Byte(c.columns - 1)); break;
      case Upset::Reshape: btn.SetBtnShape(bsFlat); break;
      case Upset::Widen: btn.SetBtnWidth(26); break;
      case Upset::Recolour: btn.SetColor(clLime); break;
    }
  };
  Bitmap& pixels = rig.host.Pixels();
  pixels.Fill(pixels.Bounds(), Stale);
  pixels.Fill(ScaleRect(btn.BoundsRect(), c.scale), before);
  armed = true;
  const TRect part = c.clip.IsEmpty() ? btn.ClientRect() : c.clip;
  btn.PaintArea(part);
  return {pixels,
          ScaleRect(Intersect(part, btn.ClientRect()).Offset(btn.Left(), btn.Top()), c.scale)};
}

std::string Differences(const Bitmap& got, const Bitmap& want, const TRect& area) {
  std::string s;
  int shown = 0;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y) && shown++ < 5)
        s += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
  return s;
}

class PaintBackground : public testing::TestWithParam<Case> {};

TEST_P(PaintBackground, LeavesNoPixelThatTheControlsColourUnderEveryCellWouldCover) {
  const Case& c = GetParam();
  const Result got = Painted(c, Stale), want = Painted(c, Background);
  ASSERT_EQ(got.area, want.area);
  EXPECT_EQ(Differences(got.pixels, want.pixels, got.area), "");
  // Something was drawn: the handler's mark in the first cell.
  if (!(c.hidden & 1) && c.clip.IsEmpty()) {
    EXPECT_EQ(got.pixels.Pixel((3 + c.border + 4) * c.scale, (2 + c.border + 4) * c.scale),
              ColorToRGB(Mark));
  }
}

Case With(const char* name, void (*change)(Case&)) {
  Case c;
  c.name = name;
  change(c);
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, PaintBackground,
    testing::Values(
        With("two_by_three", [](Case&) {}),
        With("one_cell", [](Case& c) { c.rows = 1, c.columns = 1; }),
        With("no_border_no_spacing", [](Case& c) { c.border = 0, c.spacing = 0; }),
        With("flat_shape", [](Case& c) { c.shape = bsFlat; }),
        With("hidden_cells", [](Case& c) { c.hidden = 0b100101; }),
        With("all_hidden", [](Case& c) { c.hidden = 0b111111; }),
        With("wider_than_its_grid", [](Case& c) { c.width = 120; }),
        With("narrower_than_its_grid", [](Case& c) { c.width = 40; }),
        With("a_part_repainted",
             [](Case& c) {
               c.clip = TRect{10, 3, 47, 25};
             }),
        With("many_cells", [](Case& c) { c.rows = 6, c.columns = 8, c.spacing = 1; }),
        With("scale_2", [](Case& c) { c.scale = 2, c.hidden = 0b10; }),
        With("scale_3",
             [](Case& c) {
               c.scale = 3, c.clip = TRect{2, 2, 30, 30};
             }),
        With("a_handler_hides_a_later_cell", [](Case& c) { c.upset = Upset::HideLater; }),
        With("a_handler_regrids", [](Case& c) { c.upset = Upset::Regrid, c.upset_in = 1; }),
        With("a_handler_makes_the_cells_flat", [](Case& c) { c.upset = Upset::Reshape; }),
        With("a_handler_widens_the_cells", [](Case& c) { c.upset = Upset::Widen; }),
        With("a_handler_recolours_the_control", [](Case& c) { c.upset = Upset::Recolour; })),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
