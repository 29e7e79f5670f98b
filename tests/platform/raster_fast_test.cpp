// The rasteriser's fast paths against its general paths: every pixel and every reported area
// must be the same.

#include <gtest/gtest.h>

#include <random>

#include "platform/graphics/raster.h"

namespace {

// Two bitmaps drawn alike but for the path taken.
struct Pair {
  static constexpr std::int32_t W = 40, H = 30;
  Bitmap fast{W, H, clWhite}, general{W, H, clWhite};

  void ExpectSame(const TRect& fast_area, const TRect& general_area, const std::string& what) {
    EXPECT_EQ(fast_area, general_area) << what;
    std::int32_t differ = 0;
    for (std::int32_t y = 0; y < H; ++y)
      for (std::int32_t x = 0; x < W; ++x) differ += fast.Pixel(x, y) != general.Pixel(x, y);
    EXPECT_EQ(differ, 0) << what;
  }
};

TRect RandomClip(std::mt19937& random) {
  const std::int32_t l = random() % Pair::W, t = random() % Pair::H;
  return {l, t, l + std::int32_t(random() % (Pair::W - l + 1)),
          t + std::int32_t(random() % (Pair::H - t + 1))};
}

// Horizontal and vertical lines in both directions, pens 1 to 6, ends inside, on and beyond
// the bitmap's edges, each drawn on top of the last, under random clips and origins.
TEST(FastPaths, StraightLinesEqualTheSteppedLines) {
  std::mt19937 random(11);
  Pair p;
  for (int k = 0; k < 3000; ++k) {
    const raster::Target tf{p.fast,
                            {std::int32_t(random() % 7) - 3, std::int32_t(random() % 7) - 3},
                            RandomClip(random)};
    const raster::Target tg{p.general, tf.origin, tf.clip};
    const auto coord = [&](std::int32_t size) { return std::int32_t(random() % (size + 8)) - 4; };
    TPoint from{coord(Pair::W), coord(Pair::H)}, to = from;
    if (k % 2)
      to.X = coord(Pair::W);
    else
      to.Y = coord(Pair::H);
    const std::int32_t width = std::int32_t(random() % 7);  // 0 draws as 1
    const TColor rgb = random() & 0xFFFFFF;
    const std::string what = "line " + std::to_string(k);
    p.ExpectSame(raster::Line(tf, from, to, width, rgb),
                 raster::general::Line(tg, from, to, width, rgb), what);
    if (HasFailure()) break;
  }
}

// Plain rectangles of every small size, pens 1 to 5, with and without a fill, including ones
// whose outline leaves no inside and ones given right-to-left or bottom-to-top.
TEST(FastPaths, PlainRectanglesEqualTheRowByRowFigures) {
  std::mt19937 random(13);
  Pair p;
  for (int k = 0; k < 3000; ++k) {
    const raster::Target tf{p.fast,
                            {std::int32_t(random() % 7) - 3, std::int32_t(random() % 7) - 3},
                            RandomClip(random)};
    const raster::Target tg{p.general, tf.origin, tf.clip};
    const auto coord = [&](std::int32_t size) { return std::int32_t(random() % (size + 8)) - 4; };
    const TRect bounds{coord(Pair::W), coord(Pair::H), coord(Pair::W), coord(Pair::H)};
    const std::int32_t pen = std::int32_t(random() % 6);
    const TColor rgb = random() & 0xFFFFFF;
    const std::optional<TColor> fill =
        random() % 2 ? std::optional<TColor>(random() & 0xFFFFFF) : std::nullopt;
    const std::string what = "rectangle " + std::to_string(k);
    p.ExpectSame(raster::Rectangle(tf, bounds, pen, rgb, fill),
                 raster::general::Rectangle(tg, bounds, pen, rgb, fill), what);
    if (HasFailure()) break;
  }
}

// Rows of every length and start take every store width.
TEST(FastPaths, FillPixelsSetsExactlyTheRow) {
  for (std::size_t start = 0; start < 4; ++start) {
    for (std::size_t n = 0; n <= 21; ++n) {
      TColor row[32];
      for (TColor& c : row) c = clWhite;
      FillPixels(row + start, n, clRed);
      for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(row[i], i >= start && i < start + n ? clRed : clWhite)
            << "start " << start << " n " << n << " pixel " << i;
    }
  }
}

}  // namespace
