// The canvas's pixels, drawn through a real TCanvas on a plain bitmap.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/graphics/canvas.h"
#include "tests/support/bitmap_surface.h"
#include "tests/support/test_host.h"

using namespace kiv;

namespace {

// Each of the three colours stands for one character in Picture, so every pixel a test pins must
// be one of them: the paper the bitmap starts as, the pen's outlines and lines, and the brush's
// insides.
constexpr TColor Paper = clWhite;
constexpr TColor Ink = clBlack;
constexpr TColor Inside = clRed;

// Each test gets a fresh 70 by 50 bitmap of Paper and one canvas drawing on it with the pen set to
// Ink and the brush to Inside.
class Raster : public ::testing::Test {
 protected:
  explicit Raster(std::int32_t w = 70, std::int32_t h = 50)
      : surface(w, h, Paper), canvas(&surface) {
    canvas.SetPenColor(Ink);
    canvas.SetBrushColor(Inside);
  }

  // Renders the given area row by row, one character per pixel, each row ending in a newline, so a
  // failure prints as a picture.
  std::string Picture(const TRect& area) const {
    return Map(surface.bitmap, area, {{Paper, '.'}, {Ink, '#'}, {Inside, 'o'}});
  }
  // Counts only pen pixels over the whole bitmap; brush pixels and paper are not counted.
  std::int32_t InkCount() const {
    std::int32_t n = 0;
    for (std::int32_t y = 0; y < surface.bitmap.Height(); ++y)
      for (std::int32_t x = 0; x < surface.bitmap.Width(); ++x)
        n += surface.bitmap.Pixel(x, y) == Ink;
    return n;
  }
  // Every changed pixel lies in the reported damage, and the damage is no larger than they are.
  void ExpectDamageIsInk() const { EXPECT_EQ(surface.DamagedArea(), surface.InkBounds(Paper)); }

  // Declared before canvas so that it is constructed first; the canvas is given its address in the
  // constructor.
  BitmapSurface surface;
  TCanvas canvas;
};

// Right and Bottom are exclusive: {2, 3, 6, 5} fills columns 2 to 5 of rows 3 and 4, and a rect
// with no columns or rows is empty and paints nothing.
TEST_F(Raster, FillRectCoversLeftToRightMinusOne) {
  struct Case {
    TRect r;
    TRect painted;
  };
  // The last two cases are cut to the bitmap: {-3, -3, 2, 2} becomes {0, 0, 2, 2} and {60, 45, 99,
  // 99} becomes {60, 45, 70, 50}.
  const Case cases[] = {
      {{2, 3, 6, 5}, {2, 3, 6, 5}},
      {{0, 0, 1, 1}, {0, 0, 1, 1}},
      {{5, 5, 5, 9}, {}},              // no columns
      {{5, 9, 8, 4}, {}},              // bottom above top
      {{-3, -3, 2, 2}, {0, 0, 2, 2}},  // clipped to the bitmap
      {{60, 45, 99, 99}, {60, 45, 70, 50}},
  };
  for (const Case& c : cases) {
    // The bitmap and the damage list are reset for each case, so each check sees only that case's
    // fill.
    surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
    surface.damaged.clear();
    canvas.FillRect(c.r);
    EXPECT_EQ(surface.InkBounds(Paper), c.painted) << c.r;
    EXPECT_EQ(surface.DamagedArea(), c.painted) << c.r;
    // A non-empty fill is reported as exactly one damaged rect; an empty one is not reported at
    // all.
    EXPECT_EQ(surface.damaged.size(), c.painted.IsEmpty() ? 0u : 1u) << c.r;
  }
}

// A clear brush is hollow: filling with it changes no pixel and reports no changed area.
TEST_F(Raster, FillRectWithAClearBrushDrawsNothing) {
  surface.bitmap.Fill(surface.bitmap.Bounds(), clGray);  // not the white of a clear brush
  const TRect areas[] = {{2, 3, 6, 5}, {-3, -3, 99, 99}, {0, 0, 1, 1}};
  for (const TRect& r : areas) {
    // Set again in every pass, so each area is filled with a clear brush.
    canvas.SetBrushStyle(bsClear);
    canvas.FillRect(r);
    EXPECT_EQ(surface.InkBounds(clGray), TRect{}) << r;
    EXPECT_TRUE(surface.damaged.empty()) << r;
  }
  // Setting a brush colour makes the brush solid again; the fill that follows must then change
  // exactly its rect.
  canvas.SetBrushColor(Inside);  // solid again
  canvas.FillRect({2, 3, 6, 5});
  EXPECT_EQ(surface.InkBounds(clGray), (TRect{2, 3, 6, 5}));
}

// From the centre of a 9 x 9 area to each of the eight compass points and to steep and shallow
// points: the end point is never drawn, the line is the same whichever way it is drawn, and the
// pen moves to the end point.
TEST_F(Raster, LineToEndsJustBeforeItsEndPoint) {
  struct Case {
    TPoint to;
    const char* map;
  };
  const Case cases[] = {
      {{8, 4},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....####.\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{0, 4},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".####....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{4, 8},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....#....\n"
       "....#....\n"
       "....#....\n"
       "....#....\n"
       ".........\n"},
      {{4, 0},
       ".........\n"
       "....#....\n"
       "....#....\n"
       "....#....\n"
       "....#....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{8, 8},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....#....\n"
       ".....#...\n"
       "......#..\n"
       ".......#.\n"
       ".........\n"},
      {{0, 0},
       ".........\n"
       ".#.......\n"
       "..#......\n"
       "...#.....\n"
       "....#....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{8, 0},
       ".........\n"
       ".......#.\n"
       "......#..\n"
       ".....#...\n"
       "....#....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{0, 8},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....#....\n"
       "...#.....\n"
       "..#......\n"
       ".#.......\n"
       ".........\n"},
      {{8, 5},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....###..\n"
       ".......#.\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{5, 0},
       ".........\n"
       ".....#...\n"
       "....#....\n"
       "....#....\n"
       "....#....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{1, 6},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....#....\n"
       "..##.....\n"
       ".........\n"
       ".........\n"
       ".........\n"},
      {{3, 8},
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....#....\n"
       "....#....\n"
       "...#.....\n"
       "...#.....\n"
       ".........\n"},
  };
  // Every line starts at the centre (4, 4). For (8, 5), dx 4 and dy 1, the map shows x 4 to 6 on
  // row 4 and x 7 on row 5, with the end point (8, 5) itself left as paper.
  for (const Case& c : cases) {
    surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
    surface.damaged.clear();
    canvas.MoveTo(4, 4);
    canvas.LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(Picture({0, 0, 9, 9}), c.map) << "to " << c.to;
    // After LineTo the pen stands on the end point, even though that pixel was not drawn.
    EXPECT_EQ(canvas.PenPos(), c.to);
    ExpectDamageIsInk();

    // Drawn back, the line covers the same pixels with the other end left out.
    const Bitmap forward = surface.bitmap;
    // The pen is still at c.to, so this LineTo draws from c.to back to the centre.
    surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
    canvas.LineTo(4, 4);
    // Both ends are forced to the state the expected picture gives them, so what is compared is
    // the course between the ends. Whether each end is drawn was already checked on the forward
    // line.
    surface.bitmap.SetPixel(c.to.X, c.to.Y, Ink);
    surface.bitmap.SetPixel(4, 4, Paper);
    // The forward picture with its ends swapped: the centre left out and c.to drawn.
    Bitmap expected = forward;
    expected.SetPixel(4, 4, Paper);
    expected.SetPixel(c.to.X, c.to.Y, Ink);
    EXPECT_EQ(Picture({0, 0, 9, 9}), Map(expected, {0, 0, 9, 9}, {{Paper, '.'}, {Ink, '#'}}))
        << "back from " << c.to;
  }
}

// dx 8 and dy 3. At x 4 the exact y is 1.5, and the picture pins that pixel to row 1. The rows
// hold 2, 3, 2 and 1 pixels, 8 in all, one per column with the end column 8 left out.
TEST_F(Raster, ShallowLineWithATieAtItsCentre) {
  canvas.MoveTo(0, 0);
  canvas.LineTo(8, 3);
  EXPECT_EQ(Picture({0, 0, 9, 4}),
            "##.......\n"
            "..###....\n"
            ".....##..\n"
            ".......#.\n");
}

// Even with a wide pen, a line that ends where it starts changes nothing and reports nothing.
TEST_F(Raster, ZeroLengthLineDrawsNothing) {
  canvas.SetPenWidth(4);
  canvas.MoveTo(10, 10);
  canvas.LineTo(10, 10);
  EXPECT_EQ(InkCount(), 0);
  EXPECT_TRUE(surface.damaged.empty());
}

// A wide pen thickens a line across its major direction only: y - (w-1)/2 to y + w/2 for an
// x-major line (exact diagonals count as x-major), x likewise for a y-major one.
TEST_F(Raster, WidePensThickenAcrossTheLine) {
  struct Case {
    TPoint from, to;
  };
  // The cases cover both directions of a horizontal line, a vertical line, both diagonals and one
  // steep slanted line.
  const Case lines[] = {{{10, 25}, {60, 25}}, {{60, 25}, {10, 25}}, {{20, 5}, {20, 40}},
                        {{5, 5}, {25, 25}},   {{25, 5}, {5, 25}},   {{30, 30}, {40, 10}}};
  for (const Case& c : lines) {
    auto draw = [&](std::int32_t width) {
      surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
      surface.damaged.clear();
      canvas.SetPenWidth(width);
      canvas.MoveTo(c.from.X, c.from.Y);
      canvas.LineTo(c.to.X, c.to.Y);
    };
    draw(1);
    const TRect thin = surface.InkBounds(Paper);
    const std::int32_t thin_count = InkCount();
    const std::int32_t dx = std::abs(c.to.X - c.from.X), dy = std::abs(c.to.Y - c.from.Y);
    // A tie (dx equal to dy) counts as x-major, so the 45 degree diagonals thicken vertically.
    const bool x_major = dx >= dy;
    // The end point is left out, so a one-pixel line covers max(dx, dy) pixels; from (10, 25) to
    // (60, 25) that is 50.
    EXPECT_EQ(thin_count, std::max(dx, dy)) << "from " << c.from;
    for (std::int32_t w = 0; w <= 6; ++w) {
      draw(w);
      // Width 0 draws like width 1. Width 4 gives lo 1 and hi 2, so an x-major line covers y - 1
      // to y + 2.
      const std::int32_t pen = std::max(w, 1), lo = (pen - 1) / 2, hi = pen / 2;
      const TRect wide = x_major ? TRect{thin.Left, thin.Top - lo, thin.Right, thin.Bottom + hi}
                                 : TRect{thin.Left - lo, thin.Top, thin.Right + hi, thin.Bottom};
      EXPECT_EQ(surface.InkBounds(Paper), wide) << "width " << w << " from " << c.from;
      // The thick line has exactly pen times the thin line's pixels, so the extra copies never
      // overlap one another or the thin line.
      EXPECT_EQ(InkCount(), thin_count * pen) << "width " << w << " from " << c.from;
      ExpectDamageIsInk();
    }
  }
  // The documented case: from (10, 25) to (60, 25), width 3 covers x 10..59 and y 24..26.
  surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
  canvas.SetPenWidth(3);
  canvas.MoveTo(10, 25);
  canvas.LineTo(60, 25);
  // Width 3 gives lo 1 and hi 1, so rows 24 to 26. Bottom is 27 because it is exclusive.
  EXPECT_EQ(surface.InkBounds(Paper), (TRect{10, 24, 60, 27}));
  // The bitmap is cleared but the pen stays at (60, 25) from the previous LineTo. Drawing back to
  // (10, 25) therefore covers x 11 to 60, and width 2 (lo 0, hi 1) covers rows 25 and 26.
  canvas.SetPenWidth(2);
  surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
  canvas.LineTo(10, 25);
  EXPECT_EQ(surface.InkBounds(Paper), (TRect{11, 25, 61, 27}));
}

TEST_F(Raster, RectangleOutlineAndInside) {
  struct Case {
    std::int32_t pen;
    bool clear;
    const char* map;
  };
  // With pen 2 the outline grows inward and the bounds stay 1..6 by 1..5. With pen 3 it grows one
  // pixel outward on every side, (pen - 1) / 2, as the first column and row of its map show.
  const Case cases[] = {
      {1, false, ".........\n.######..\n.#oooo#..\n.#oooo#..\n.#oooo#..\n.######..\n.........\n"},
      {1, true, ".........\n.######..\n.#....#..\n.#....#..\n.#....#..\n.######..\n.........\n"},
      {2, false, ".........\n.######..\n.######..\n.##oo##..\n.######..\n.######..\n.........\n"},
      {2, true, ".........\n.######..\n.######..\n.##..##..\n.######..\n.######..\n.........\n"},
      {3, false, "########.\n########.\n########.\n###oo###.\n########.\n########.\n########.\n"},
  };
  for (const Case& c : cases) {
    surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
    surface.damaged.clear();
    canvas.SetPenWidth(c.pen);
    if (c.clear)
      canvas.SetBrushStyle(bsClear);
    else
      canvas.SetBrushColor(Inside);
    // The corners (7, 6) and (1, 1) are given swapped; the pen-1 map shows columns 1 to 6 and rows
    // 1 to 5 outlined.
    canvas.Rectangle(7, 6, 1, 1);  // bounds are normalised
    EXPECT_EQ(Picture({0, 0, 9, 7}), c.map) << "pen " << c.pen << (c.clear ? " clear" : " solid");
    // The same damage check as ExpectDamageIsInk, written out.
    EXPECT_EQ(surface.DamagedArea(), surface.InkBounds(Paper));
  }
}

TEST_F(Raster, SmallEllipse) {
  // Right and bottom are exclusive here too: the ellipse reaches column 8 and row 6, not 9 and 7.
  canvas.Ellipse(1, 1, 9, 7);
  EXPECT_EQ(Picture({0, 0, 10, 8}),
            "..........\n"
            "...####...\n"
            "..#oooo#..\n"
            ".#oooooo#.\n"
            ".#oooooo#.\n"
            "..#oooo#..\n"
            "...####...\n"
            "..........\n");
  ExpectDamageIsInk();
}

// The pixel in every mirror position of a square area has the same colour.
void ExpectSymmetric(const Bitmap& b, const TRect& a) {
  // Any mismatch stops the scan at once, since an ASSERT in a void helper returns from it.
  for (std::int32_t y = a.Top; y < a.Bottom; ++y)
    for (std::int32_t x = a.Left; x < a.Right; ++x) {
      // The mirror of x across the area: in {10, 10, 42, 42}, x 10 pairs with 41.
      const std::int32_t mx = a.Left + a.Right - 1 - x, my = a.Top + a.Bottom - 1 - y;
      ASSERT_EQ(b.Pixel(x, y), b.Pixel(mx, y)) << x << "," << y;
      ASSERT_EQ(b.Pixel(x, y), b.Pixel(x, my)) << x << "," << y;
      // A square area is also checked against its transpose, mirrored across the diagonal from its
      // top-left corner.
      if (a.Width() == a.Height()) {
        ASSERT_EQ(b.Pixel(x, y), b.Pixel(a.Left + y - a.Top, a.Top + x - a.Left)) << x << "," << y;
      }
    }
}

TEST_F(Raster, FiguresAreSymmetric) {
  struct Case {
    std::function<void(TCanvas&)> draw;
    TRect area;
  };
  // Both even-sized (32) and odd-sized (31) circles are checked, along with wide, tall and rounded
  // figures; the second RoundRect has unequal corner sizes.
  const Case cases[] = {
      {[](TCanvas& c) { c.Ellipse(10, 10, 42, 42); }, {10, 10, 42, 42}},
      {[](TCanvas& c) { c.Ellipse(10, 10, 41, 41); }, {10, 10, 41, 41}},
      {[](TCanvas& c) { c.Ellipse(3, 4, 60, 23); }, {3, 4, 60, 23}},
      {[](TCanvas& c) { c.Ellipse(3, 4, 6, 44); }, {3, 4, 6, 44}},
      {[](TCanvas& c) { c.RoundRect(3, 4, 60, 23, 10, 10); }, {3, 4, 60, 23}},
      {[](TCanvas& c) { c.RoundRect(3, 4, 60, 23, 7, 13); }, {3, 4, 60, 23}},
  };
  for (std::int32_t pen = 1; pen <= 6; ++pen)
    for (const Case& c : cases) {
      surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
      surface.damaged.clear();
      canvas.SetPenWidth(pen);
      c.draw(canvas);
      // The outline grows outward by (pen - 1) / 2: 0 for pens 1 and 2, 1 for pens 3 and 4, 2 for
      // pens 5 and 6.
      const std::int32_t g = (pen - 1) / 2;
      const TRect grown{c.area.Left - g, c.area.Top - g, c.area.Right + g, c.area.Bottom + g};
      SCOPED_TRACE(::testing::Message() << "pen " << pen << " area " << c.area);
      ExpectSymmetric(surface.bitmap, grown);
      // The figure's ink fills the grown area exactly, reaching every one of its edges.
      EXPECT_EQ(surface.InkBounds(Paper), grown);
      ExpectDamageIsInk();
    }
}

// The corner sizes 33 and 21 are the full width (38 - 5) and height (26 - 5), so the corners meet
// and leave no straight side.
TEST_F(Raster, RoundRectWithFullCornersIsTheEllipse) {
  for (std::int32_t pen = 1; pen <= 4; ++pen) {
    canvas.SetPenWidth(pen);
    canvas.Ellipse(5, 5, 38, 26);
    // The ellipse is copied before the bitmap is cleared for the RoundRect.
    const Bitmap ellipse = surface.bitmap;
    surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
    canvas.RoundRect(5, 5, 38, 26, 33, 21);
    EXPECT_EQ(Picture(surface.bitmap.Bounds()),
              Map(ellipse, ellipse.Bounds(), {{Paper, '.'}, {Ink, '#'}, {Inside, 'o'}}))
        << "pen " << pen;
    // Cleared so that the next pen's ellipse is drawn on paper.
    surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
  }
}

TEST_F(Raster, RoundRectCorner) {
  canvas.RoundRect(0, 0, 16, 12, 10, 10);
  EXPECT_EQ(Picture({0, 0, 16, 12}),
            "...##########...\n"
            ".##oooooooooo##.\n"
            ".#oooooooooooo#.\n"
            "#oooooooooooooo#\n"
            "#oooooooooooooo#\n"
            "#oooooooooooooo#\n"
            "#oooooooooooooo#\n"
            "#oooooooooooooo#\n"
            "#oooooooooooooo#\n"
            ".#oooooooooooo#.\n"
            ".##oooooooooo##.\n"
            "...##########...\n");
  ExpectDamageIsInk();
}

// A flat button's face: RoundRect(R.Left+1, R.Top+1, R.Right, R.Bottom, c, c) with the pen of
// its edge leaves the cell's first row and column alone.
TEST_F(Raster, FlatButtonFace) {
  // The figure leaves row 0 and column 0 as paper but reaches column 21 and row 15, the last ones
  // before its exclusive right and bottom.
  canvas.RoundRect(1, 1, 22, 16, 10, 10);
  EXPECT_EQ(Picture({0, 0, 22, 16}),
            "......................\n"
            "....###############...\n"
            "..##ooooooooooooooo##.\n"
            "..#ooooooooooooooooo#.\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            ".#ooooooooooooooooooo#\n"
            "..#ooooooooooooooooo#.\n"
            "..##ooooooooooooooo##.\n"
            "....###############...\n");
  surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
  canvas.SetPenWidth(2);
  // The second row of pen pixels lies inside the figure; the outer edge is the same as with pen 1.
  canvas.RoundRect(1, 1, 22, 16, 10, 10);
  EXPECT_EQ(Picture({0, 0, 22, 16}),
            "......................\n"
            "....###############...\n"
            "..###################.\n"
            "..##ooooooooooooooo##.\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            ".##ooooooooooooooooo##\n"
            "..##ooooooooooooooo##.\n"
            "..###################.\n"
            "....###############...\n");
}

// Drawing through an origin and a clip gives the pixels of the unclipped drawing, shifted, inside
// the clip and nothing outside it; the damage is what changed.
TEST_F(Raster, ClipAndOrigin) {
  // Each drawing reaches past the clip, and most start at negative coordinates.
  const std::function<void(TCanvas&)> draws[] = {
      [](TCanvas& c) {
        c.FillRect({-5, -5, 100, 100});
      },
      [](TCanvas& c) {
        c.MoveTo(-10, 3);
        c.LineTo(40, 17);
      },
      [](TCanvas& c) {
        c.SetPenWidth(5);
        c.MoveTo(12, -20);
        c.LineTo(3, 40);
      },
      [](TCanvas& c) {
        c.SetPenWidth(3);
        c.Ellipse(-6, -4, 20, 30);
      },
      [](TCanvas& c) {
        c.SetPenWidth(2);
        c.RoundRect(8, 2, 40, 12, 10, 10);
      },
      [](TCanvas& c) { c.Rectangle(-1, -1, 24, 11); },
  };
  const TPoint origin{5, 3};
  const TRect clip{8, 6, 30, 20};
  for (const auto& draw : draws) {
    // A new pair of surfaces for each drawing, so no pixels or damage carry over.
    BitmapSurface full(70, 50, Paper);
    TCanvas reference(&full);
    reference.SetPenColor(Ink);
    reference.SetBrushColor(Inside);
    draw(reference);

    BitmapSurface clipped(70, 50, Paper);
    clipped.origin = origin;
    clipped.clip = clip;
    TCanvas canvas_c(&clipped);
    canvas_c.SetPenColor(Ink);
    canvas_c.SetBrushColor(Inside);
    draw(canvas_c);

    // Bitmap pixel (x, y) inside the clip must equal the unclipped drawing's pixel at (x - 5, y -
    // 3), so canvas point p lands at p plus the origin; outside the clip it stays paper.
    Bitmap expected(70, 50, Paper);
    for (std::int32_t y = clip.Top; y < clip.Bottom; ++y)
      for (std::int32_t x = clip.Left; x < clip.Right; ++x)
        expected.SetPixel(x, y, full.bitmap.Pixel(x - origin.X, y - origin.Y));
    const auto legend = {std::pair{Paper, '.'}, std::pair{Ink, '#'}, std::pair{Inside, 'o'}};
    EXPECT_EQ(Map(clipped.bitmap, clipped.bitmap.Bounds(), legend),
              Map(expected, expected.Bounds(), legend));
    EXPECT_EQ(clipped.DamagedArea(), clipped.InkBounds(Paper));
  }
}

}  // namespace

namespace {

// Arguments at the ends of their range draw what lies in the bitmap, with no overflow on the way.
TEST_F(Raster, ExtremeArguments) {
  // Every drawing below uses these limits, or values one or two away from them.
  constexpr std::int32_t Min = INT32_MIN, Max = INT32_MAX;
  const std::function<void(TCanvas&)> draws[] = {
      [](TCanvas& c) {
        // A line across the whole 32-bit range, through the visible bitmap.
        c.MoveTo(Min, Min);
        c.LineTo(Max, Max);
      },
      [](TCanvas& c) {
        c.SetPenWidth(Max);
        c.MoveTo(Max, 3);
        c.LineTo(Min, 40);
      },
      [](TCanvas& c) {
        c.FillRect({Min, Min, Max, Max});
      },
      [](TCanvas& c) { c.Rectangle(Max, Max, Min, Min); },
      [](TCanvas& c) {
        c.SetPenWidth(Max);
        c.Ellipse(Min, Min, Max, Max);
      },
      [](TCanvas& c) {
        c.SetPenWidth(7);
        c.Ellipse(Min, 10, Max, 40);
      },
      [](TCanvas& c) { c.RoundRect(Min, Min, Max, Max, Max, Max); },
      [](TCanvas& c) { c.RoundRect(-10, -10, 30, 30, Min, 40); },
      [](TCanvas& c) { c.TextOut(Max - 2, Max - 2, "Wg"); },
      [](TCanvas& c) { c.TextOut(Min, Min, "Wg"); },
      [](TCanvas& c) {
        c.SetBrushStyle(bsClear);
        c.TextOut(Max, -5, "Wg");
      },
      [](TCanvas& c) { c.Pixel(Max, Min); },
  };
  // The canvas's origin too: a control's canvas has its origin at the control's corner.
  const TPoint origins[] = {{0, 0}, {5, 3}, {Min, Min}, {Max, Max}, {Min, Max}};
  for (const TPoint origin : origins) {
    surface.origin = origin;
    for (const auto& draw : draws) {
      surface.bitmap.Fill(surface.bitmap.Bounds(), Paper);
      surface.damaged.clear();
      // Reset for each drawing, because the previous drawing may have left the pen at width Max or
      // the brush clear.
      canvas.SetPenWidth(1);
      canvas.SetBrushColor(Inside);
      draw(canvas);
      // No pixel is pinned here. Each drawing must finish, and what it reports as damaged must
      // match what it changed.
      ExpectDamageIsInk();
    }
  }
}

}  // namespace
