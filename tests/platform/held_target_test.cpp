// A canvas that holds its surface's target for a run of calls draws the same pixels and reports
// at least the same changed areas as one that asks the surface at every call, and asks it once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "tests/support/bitmap_surface.h"

using namespace kiv;

namespace {

class CountingSurface : public BitmapSurface {
 public:
  using BitmapSurface::BitmapSurface;
  Bitmap& Target(TPoint& o, TRect& c) override {
    ++targets;
    return BitmapSurface::Target(o, c);
  }
  int targets = 0;
};

// A cell's face and bevel, as a grid draws it, and a line that leaves the cell.
void DrawCell(TCanvas& c, const TRect& r) {
  c.SetBrushColor(0x00C0C0C0);
  c.FillRect(r);
  for (std::int32_t i = 0; i < 2; ++i) {
    c.SetPenColor(0x00FFFFFF);
    c.MoveTo(r.Right - 1 - i, r.Top + i);
    c.LineTo(r.Left + i, r.Top + i);
    c.LineTo(r.Left + i, r.Bottom - 1 - i);
    c.SetPenColor(0x00404040);
    c.LineTo(r.Right - 1 - i, r.Bottom - 1 - i);
    c.LineTo(r.Right - 1 - i, r.Top + i);
  }
  c.SetPenColor(0x000000FF);
  c.SetPenWidth(2);
  c.MoveTo(r.Left - 3, r.Bottom + 2);
  c.LineTo(r.Right + 4, r.Top - 1);
  c.SetPenWidth(1);
}

// Whether every pixel of `area` lies in one of `areas`.
bool Covered(const std::vector<TRect>& areas, const TRect& area) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      bool in = false;
      for (const TRect& a : areas) in = in || a.Contains(x, y);
      if (!in) return false;
    }
  return true;
}

struct HeldCase {
  const char* name;
  TPoint origin;
  TRect clip;
  TRect cell;
  std::int32_t scale;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldTarget : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldTarget, DrawsAndReportsAsUnheldAndAsksOnce) {
  const HeldCase& k = GetParam();
  CountingSurface plain(40, 30, clWhite, k.scale), held(40, 30, clWhite, k.scale);
  for (CountingSurface* s : {&plain, &held}) s->origin = k.origin, s->clip = k.clip;
  TCanvas a(&plain), b(&held);
  const TRect dot{k.cell.Left + 4, k.cell.Top + 4, k.cell.Left + 6, k.cell.Top + 6};
  DrawCell(a, k.cell);
  a.FillRect(dot);
  {
    const TCanvas::HeldTarget hold(b, k.cell);
    DrawCell(b, k.cell);
    // One inside another changes nothing.
    const TCanvas::HeldTarget again(b, dot);
    b.FillRect(dot);
  }
  for (std::int32_t y = 0; y < plain.bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < plain.bitmap.Width(); ++x)
      ASSERT_EQ(held.bitmap.Pixel(x, y), plain.bitmap.Pixel(x, y)) << "at " << x << "," << y;
  for (const TRect& r : plain.damaged) EXPECT_TRUE(Covered(held.damaged, r));
  EXPECT_EQ(held.targets, 1);
  // Released: the next call asks the surface again.
  b.FillRect(k.cell);
  EXPECT_EQ(held.targets, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, HeldTarget,
    ::testing::Values(HeldCase{"Inside", {2, 3}, {0, 0, 40, 30}, {5, 5, 20, 15}, 1},
                      HeldCase{"CutByTheClip", {0, 0}, {8, 0, 40, 12}, {5, 5, 20, 15}, 1},
                      HeldCase{"OutsideTheClip", {0, 0}, {30, 20, 40, 30}, {5, 5, 20, 15}, 1},
                      HeldCase{"Scaled", {1, 1}, {0, 0, 40, 30}, {5, 5, 20, 15}, 2},
                      HeldCase{"ScaledAndCut", {0, 0}, {0, 0, 12, 30}, {5, 5, 20, 15}, 3}),
    [](const auto& c) { return std::string(c.param.name); });

// A canvas without a surface throws at each call, held or not.
TEST(HeldTargetWithoutSurface, CallsStillThrow) {
  TCanvas canvas;
  const TCanvas::HeldTarget hold(canvas, {0, 0, 4, 4});
  EXPECT_THROW(canvas.FillRect({0, 0, 1, 1}), std::logic_error);
}

}  // namespace
