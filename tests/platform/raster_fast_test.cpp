// The rasteriser's fast paths against its general paths and the blend against its per-channel
// definition: every pixel and every reported area must be the same.

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include "platform/graphics/canvas.h"
#include "platform/graphics/raster.h"
#include "tests/support/bitmap_surface.h"

using namespace kiv;

namespace {

// The blend as it is defined, one channel at a time.
Byte Mix(std::uint32_t dst, std::uint32_t fg, std::uint32_t coverage) {
  return Byte((dst * (255 - coverage) + fg * coverage + 127) / 255);
}
TColor Blended(TColor dst, std::uint32_t c, TColor fg) {
  if (c == 0) return dst;
  return RGB(Mix(GetRValue(dst), GetRValue(fg), c), Mix(GetGValue(dst), GetGValue(fg), c),
             Mix(GetBValue(dst), GetBValue(fg), c));
}

// Row pixel i holds channel values i, 255 - i and i ^ 0x5A, so that over the 256 x 256 colour
// and coverage pairs every channel meets every destination value.
TColor Ramp(std::uint32_t i) { return RGB(Byte(i), Byte(255 - i), Byte(i ^ 0x5A)); }
TColor Colour(std::uint32_t f) { return RGB(Byte(f), Byte(f ^ 0xA5), Byte(255 - f)); }

TEST(Blend, RowEqualsTheDefinitionForEveryCoverageColourAndDestination) {
  TColor row[256];
  Byte coverage[256];
  std::int64_t wrong = 0;
  for (std::uint32_t f = 0; f < 256; ++f) {
    for (std::uint32_t c = 0; c < 256; ++c) {
      for (std::uint32_t i = 0; i < 256; ++i) row[i] = Ramp(i), coverage[i] = Byte(c);
      raster::BlendArea(row, 256, coverage, 256, 256, 1, Colour(f));
      for (std::uint32_t i = 0; i < 256; ++i) wrong += row[i] != Blended(Ramp(i), c, Colour(f));
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Blend, PixelEqualsTheDefinitionForEveryCoverageColourAndDestination) {
  std::int64_t wrong = 0;
  for (std::uint32_t f = 0; f < 256; ++f)
    for (std::uint32_t c = 1; c < 256; ++c)
      for (std::uint32_t i = 0; i < 256; ++i)
        wrong += raster::BlendPixel(Ramp(i), c, Colour(f)) != Blended(Ramp(i), c, Colour(f));
  EXPECT_EQ(wrong, 0);
}

// Coverage that changes from pixel to pixel, areas of every width and start (the wide steps and
// the pixels left over) two rows high in a bitmap of three rows, a coverage map with its own row
// length, a top byte that only uncovered pixels keep, and no coverage at all.
TEST(Blend, AreasOfMixedCoverageEveryWidthAndStart) {
  constexpr std::size_t Pitch = 32, Stride = 37, Rows = 3, High = 2;
  std::mt19937 random(7);
  for (std::size_t start = 0; start < 4; ++start) {
    for (std::size_t n = 0; n <= 21; ++n) {
      for (bool opaque : {false, true}) {
        TColor pixels[Rows * Pitch], expected[Rows * Pitch];
        Byte coverage[Rows * Stride];
        const TColor fg = random() & 0xFFFFFF;
        for (TColor& p : pixels) p = TColor(random());  // top bytes too
        for (Byte& c : coverage) {
          const std::uint32_t pick = random() % 4;
          c = Byte(pick == 0 ? 0 : pick == 1 ? 255 : random());
        }
        for (std::size_t y = 0; y < Rows; ++y) {
          for (std::size_t x = 0; x < Pitch; ++x) {
            const bool inside = y < High && x >= start && x < start + n;
            const std::uint32_t c = opaque ? 255 : coverage[y * Stride + x - start * inside];
            expected[y * Pitch + x] =
                inside ? Blended(pixels[y * Pitch + x], c, fg) : pixels[y * Pitch + x];
          }
        }
        raster::BlendArea(pixels + start, Pitch, opaque ? nullptr : coverage, Stride, n, High, fg);
        for (std::size_t i = 0; i < Rows * Pitch; ++i)
          EXPECT_EQ(pixels[i], expected[i]) << "start " << start << " n " << n << " pixel " << i;
      }
    }
  }
}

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

// The fast and the general bitmap of a pair under one random origin and clip.
std::pair<raster::Target, raster::Target> RandomTargets(Pair& p, std::mt19937& random) {
  const TPoint origin{std::int32_t(random() % 7) - 3, std::int32_t(random() % 7) - 3};
  const TRect clip = RandomClip(random);
  return {raster::Target{p.fast, origin, clip}, raster::Target{p.general, origin, clip}};
}

// Horizontal and vertical lines in both directions, pens 1 to 6, ends inside, on and beyond
// the bitmap's edges, each drawn on top of the last, under random clips and origins.
TEST(FastPaths, StraightLinesEqualTheSteppedLines) {
  std::mt19937 random(11);
  Pair p;
  for (int k = 0; k < 3000; ++k) {
    const auto [tf, tg] = RandomTargets(p, random);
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
    const auto [tf, tg] = RandomTargets(p, random);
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

// Rows of every length and start take every store width and the overlapping last store.
TEST(FastPaths, FillPixelsSetsExactlyTheRow) {
  for (std::size_t start = 0; start < 4; ++start) {
    for (std::size_t n = 0; n <= 75; ++n) {
      TColor row[80];
      for (TColor& c : row) c = clWhite;
      FillPixels(row + start, n, clRed);
      for (std::size_t i = 0; i < 80; ++i)
        EXPECT_EQ(row[i], i >= start && i < start + n ? clRed : clWhite)
            << "start " << start << " n " << n << " pixel " << i;
    }
  }
}

// Areas of every width (the column store, the short rows, the rows of up to 128 pixels stored
// without a loop and of up to 256 in two such parts, the first store of a longer row, its stores on
// 32-byte boundaries four and one at a time, and the overlapping last one), from every start within
// 32 bytes, and a few heights, rows further apart than they are long.
TEST(FastPaths, FillPixelRectSetsExactlyTheArea) {
  constexpr std::size_t Pitch = 300, Rows = 7;
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t w = 0; w <= 290; ++w) {
      for (std::size_t h : {0, 1, 2, 5}) {
        alignas(32) TColor pixels[Pitch * Rows];
        for (TColor& c : pixels) c = clWhite;
        FillPixelRect(pixels + Pitch + start, Pitch, w, h, clRed);
        for (std::size_t i = 0; i < Pitch * Rows; ++i) {
          const std::size_t x = i % Pitch, y = i / Pitch;
          const bool inside = x >= start && x < start + w && y >= 1 && y < 1 + h;
          if (pixels[i] == (inside ? clRed : clWhite)) continue;
          FAIL() << "start " << start << " w " << w << " h " << h << " pixel " << x << "," << y
                 << (inside ? " not set" : " set");
        }
      }
    }
  }
}

// The canvas draws horizontal and vertical lines of a thin pen as rectangles; pens 0 to 3 (the
// wider ones take the rasteriser's line), ends inside, beyond and far beyond the bitmap, random
// clips and origins. At scale 2 every canvas pixel of the line at scale 1 is two by two. Inside a
// held target (a cell's face and bevel) the canvas stores such a line as one run itself, and
// reports only a line that reaches outside the area reported when the target was held.
TEST(FastPaths, CanvasStraightLinesEqualTheSteppedLines) {
  std::mt19937 random(17);
  for (const auto& [scale, held] : {std::pair{1, false}, {2, false}, {1, true}, {2, true}}) {
    BitmapSurface surface(Pair::W, Pair::H, clWhite, scale);
    TCanvas canvas(&surface);
    Bitmap general(Pair::W, Pair::H, clWhite);
    // Held, four lines a hold, their colours from a few, so that a colour comes again or changes
    // within one hold, as along a cell's bevel.
    std::optional<TCanvas::HeldTarget> hold;
    TRect held_area;  // in device pixels, as the surface heard of it
    const TColor colours[3] = {0x00E0E0E0, 0x00404040, 0x00FFFFFF};
    for (int k = 0; k < 3000; ++k) {
      if (!held || k % 4 == 0) {
        hold.reset();
        surface.origin = {std::int32_t(random() % 7) - 3, std::int32_t(random() % 7) - 3};
        surface.clip = RandomClip(random);
      }
      surface.damaged.clear();
      if (held && k % 4 == 0) {
        hold.emplace(canvas, RandomClip(random).Offset(-4, -4));
        held_area = surface.DamagedArea();
        surface.damaged.clear();
      }
      const auto coord = [&](std::int32_t size) {
        const std::uint32_t pick = random() % 16;
        if (pick == 0) return std::numeric_limits<std::int32_t>::max();
        if (pick == 1) return std::numeric_limits<std::int32_t>::min();
        return std::int32_t(random() % (size + 8)) - 4;
      };
      TPoint from{coord(Pair::W), coord(Pair::H)}, to = from;
      if (k % 2)
        to.X = coord(Pair::W);
      else
        to.Y = coord(Pair::H);
      const std::int32_t width = std::int32_t(random() % 4);
      const TColor rgb = held ? colours[random() % 3] : random() & 0xFFFFFF;
      canvas.SetPenWidth(width);
      canvas.SetPenColor(rgb);
      canvas.MoveTo(from.X, from.Y);
      canvas.LineTo(to.X, to.Y);
      EXPECT_EQ(canvas.PenPos(), to);
      const TRect expected_area =
          raster::general::Line({general, surface.origin, surface.clip}, from, to, width, rgb);
      const std::string what =
          "scale " + std::to_string(scale) + (held ? " held" : "") + " line " + std::to_string(k);
      const TRect& e = expected_area;
      const TRect device{e.Left * scale, e.Top * scale, e.Right * scale, e.Bottom * scale};
      const bool reported_before = held && Union(device, held_area) == held_area;
      EXPECT_EQ(surface.DamagedArea(), reported_before ? TRect{} : device) << what;
      std::int32_t differ = 0;
      for (std::int32_t y = 0; y < Pair::H * scale; ++y)
        for (std::int32_t x = 0; x < Pair::W * scale; ++x)
          differ += surface.bitmap.Pixel(x, y) != general.Pixel(x / scale, y / scale);
      EXPECT_EQ(differ, 0) << what;
      if (HasFailure()) break;
    }
  }
}

// Lines of every slope, pens 1 to 6, wholly inside the clip (drawn without a test per pixel) or
// not, each drawn on top of the last.
TEST(FastPaths, SlopedLinesEqualTheClippedSteps) {
  std::mt19937 random(17);
  Pair p;
  for (int k = 0; k < 4000; ++k) {
    auto [tf, tg] = RandomTargets(p, random);
    if (k % 2) tf.clip = tg.clip = p.fast.Bounds();
    const auto coord = [&](std::int32_t size) { return std::int32_t(random() % (size + 8)) - 4; };
    const TPoint from{coord(Pair::W), coord(Pair::H)}, to{coord(Pair::W), coord(Pair::H)};
    const std::int32_t width = std::int32_t(random() % 7);
    const TColor rgb = random() & 0xFFFFFF;
    const std::string what = "line " + std::to_string(k);
    p.ExpectSame(raster::Line(tf, from, to, width, rgb),
                 raster::general::Line(tg, from, to, width, rgb), what);
    if (HasFailure()) break;
  }
}

// Ellipses and rounded rectangles of a few sizes again and again (their kept rows) and of many
// (which replace the kept ones), pens 1 to 5, with and without a fill, wholly inside the clip or
// cut by it, given either way round.
TEST(FastPaths, RoundedFiguresEqualTheRowByRowFigures) {
  std::mt19937 random(19);
  Pair p;
  for (int k = 0; k < 4000; ++k) {
    auto [tf, tg] = RandomTargets(p, random);
    if (k % 3) tf.clip = tg.clip = p.fast.Bounds();
    const std::int32_t span = k % 4 ? 6 : 40;  // few sizes, or many
    const std::int32_t l = std::int32_t(random() % 20) - 2, t = std::int32_t(random() % 16) - 2;
    TRect bounds{l, t, l + 1 + std::int32_t(random() % span),
                 t + 1 + std::int32_t(random() % span)};
    if (k % 5 == 0) std::swap(bounds.Left, bounds.Right);
    const std::int32_t pen = std::int32_t(random() % 6);
    const TColor rgb = random() & 0xFFFFFF;
    const std::optional<TColor> fill =
        random() % 2 ? std::optional<TColor>(random() & 0xFFFFFF) : std::nullopt;
    const std::string what = "figure " + std::to_string(k);
    if (k % 2) {
      p.ExpectSame(raster::Ellipse(tf, bounds, pen, rgb, fill),
                   raster::general::Ellipse(tg, bounds, pen, rgb, fill), what);
    } else {
      const std::int32_t cw = std::int32_t(random() % 14), ch = std::int32_t(random() % 14);
      p.ExpectSame(raster::RoundRect(tf, bounds, cw, ch, pen, rgb, fill),
                   raster::general::RoundRect(tg, bounds, cw, ch, pen, rgb, fill), what);
    }
    if (HasFailure()) break;
  }
}

// Coverage as glyphs have it, in runs that take each path of the blend: four pixels of full
// coverage, of partial, of none, mixed, and the one to three pixels at a row's end; over a
// plain destination (copied from the pixels blended over it) and over one with a pixel that is
// not plain in various places. BlendArea and BlendAreaOver must both give the definition.
TEST(Blend, CoverageRunsOverPlainAndOtherPixels) {
  constexpr Byte Runs[][4] = {{255, 255, 255, 255}, {255, 255, 255, 254}, {0, 0, 0, 0},
                              {128, 1, 77, 255},    {0, 0, 0, 255},       {255, 0, 0, 0}};
  constexpr std::size_t Stride = 19, Pitch = 24, Rows = 3;
  const TColor fg = 0x00336699, plain = 0x00C0C0C0, other = 0x00102030;
  std::int64_t cases = 0;
  for (std::size_t w = 1; w <= Stride; ++w) {
    for (std::size_t a = 0; a < std::size(Runs); ++a) {
      for (std::size_t b = 0; b < std::size(Runs); ++b) {
        // Row y: runs a, b, a, ... from column y, so that each run also meets the row's end.
        Byte coverage[Rows * Stride];
        for (std::size_t y = 0; y < Rows; ++y)
          for (std::size_t x = 0; x < Stride; ++x)
            coverage[y * Stride + x] = Runs[(x + y) / 4 % 2 ? b : a][(x + y) % 4];
        TColor over_plain[Rows * Stride];
        for (TColor& c : over_plain) c = plain;
        raster::BlendArea(over_plain, Stride, coverage, Stride, Stride, Rows, fg);
        for (std::size_t odd = 0; odd <= w; ++odd) {  // odd == w: every pixel plain
          TColor blended[Rows * Pitch], over[Rows * Pitch], expected[Rows * Pitch];
          for (std::size_t i = 0; i < Rows * Pitch; ++i) {
            const std::size_t y = i / Pitch, x = i % Pitch;
            const TColor dst = x == odd && y == odd % Rows ? other : plain;
            blended[i] = over[i] = dst;
            expected[i] = x < w ? Blended(dst, coverage[y * Stride + x], fg) : dst;
          }
          raster::BlendArea(blended, Pitch, coverage, Stride, w, Rows, fg);
          raster::BlendAreaOver(over, Pitch, coverage, over_plain, Stride, w, Rows, fg, plain);
          for (std::size_t i = 0; i < Rows * Pitch; ++i) {
            ASSERT_EQ(blended[i], expected[i]) << "w " << w << " runs " << a << b << " at " << i;
            ASSERT_EQ(over[i], expected[i])
                << "w " << w << " runs " << a << b << " odd " << odd << " at " << i;
          }
          ++cases;
        }
      }
    }
  }
  EXPECT_GT(cases, 0);
}

// Copied only where the whole area is plain, every row of it.
// Widths of one pixel to past four eight-pixel steps, with one pixel that is not plain anywhere
// in the area, beside it or nowhere.
TEST(Blend, CopyOverPlainCopiesOnlyOverAPlainArea) {
  constexpr std::size_t Pitch = 44, MaxW = 40;
  TColor from[2 * MaxW];
  for (std::size_t i = 0; i < 2 * MaxW; ++i) from[i] = TColor(i + 1);
  for (std::size_t w = 1; w <= MaxW; ++w) {
    for (std::size_t odd = 0; odd <= 2 * Pitch; ++odd) {  // beyond 2 x w: none
      TColor area[2 * Pitch];
      for (std::size_t i = 0; i < 2 * Pitch; ++i) area[i] = i == odd ? 0x00010101 : 0x00C0C0C0;
      const bool plain = odd >= 2 * Pitch || odd % Pitch >= w;
      EXPECT_EQ(raster::CopyOverPlain(area, Pitch, from, MaxW, w, 2, 0x00C0C0C0), plain);
      for (std::size_t i = 0; i < 2 * Pitch; ++i) {
        const std::size_t y = i / Pitch, x = i % Pitch;
        const TColor before = i == odd ? 0x00010101 : 0x00C0C0C0;
        ASSERT_EQ(area[i], plain && x < w ? from[y * MaxW + x] : before)
            << "w " << w << " odd " << odd << " at " << i;
      }
    }
  }
}

// Copied only where the whole area holds the picture, every row of it: the same table of widths
// and odd pixels, over a picture of distinct pixels instead of a plain one.
TEST(Blend, CopyOverPictureCopiesOnlyOverTheSamePicture) {
  constexpr std::size_t Pitch = 44, MaxW = 40;
  TColor from[2 * MaxW], under[2 * MaxW];
  for (std::size_t i = 0; i < 2 * MaxW; ++i) from[i] = TColor(i + 1), under[i] = TColor(0x100 * i);
  for (std::size_t w = 1; w <= MaxW; ++w) {
    for (std::size_t odd = 0; odd <= 2 * Pitch; ++odd) {  // beyond 2 x w: none
      TColor area[2 * Pitch], before[2 * Pitch];
      for (std::size_t i = 0; i < 2 * Pitch; ++i) {
        const std::size_t y = i / Pitch, x = i % Pitch;
        const TColor picture = x < MaxW ? under[y * MaxW + x] : 0x00C0C0C0;
        before[i] = area[i] = i == odd ? picture ^ 0x00000100 : picture;
      }
      const bool same = odd >= 2 * Pitch || odd % Pitch >= w;
      EXPECT_EQ(raster::CopyOverPicture(area, Pitch, from, under, MaxW, w, 2), same);
      for (std::size_t i = 0; i < 2 * Pitch; ++i) {
        const std::size_t y = i / Pitch, x = i % Pitch;
        ASSERT_EQ(area[i], same && x < w ? from[y * MaxW + x] : before[i])
            << "w " << w << " odd " << odd << " at " << i;
      }
    }
  }
}

}  // namespace

namespace {

// A figure drawn while its thread ends, from the destructor of an object of that thread, finds
// the rasteriser's working storage alive: so does a handler that a static object's destructor
// runs at program exit, after thread-local storage has been freed.
TEST(RasterStorage, FiguresDrawWhileTheirThreadEnds) {
  Bitmap bitmap(40, 30, clWhite);
  std::thread([&bitmap] {
    struct DrawsWhenDestroyed {
      Bitmap* target = nullptr;
      ~DrawsWhenDestroyed() {
        if (target)
          raster::Ellipse({*target, {0, 0}, target->Bounds()}, {20, 10, 40, 30}, 1, clBlack,
                          clBlack);
      }
    };
    thread_local DrawsWhenDestroyed last;  // made before the first figure of the thread
    last.target = &bitmap;
    raster::Ellipse({bitmap, {0, 0}, bitmap.Bounds()}, {0, 0, 20, 20}, 1, clBlack, clBlack);
  }).join();
  EXPECT_EQ(bitmap.Pixel(10, 10), clBlack);
  EXPECT_EQ(bitmap.Pixel(30, 20), clBlack);  // drawn as the thread ended
}

}  // namespace
