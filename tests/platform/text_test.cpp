// Text: the height rule and the widths pinned by measurement, where the ink lies in the cell,
// blending, the brush, clipping, fallback faces and bad UTF-8. Glyph shapes are not pinned.
#include <gtest/gtest.h>

#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font_cache.h"
#include "platform/graphics/text.h"
#include "tests/platform/failing_new.h"

using namespace kiv;

namespace {

// A canvas surface over a bitmap of its own, with the origin and clip that a test sets.
class BitmapSurface : public CanvasSurface {
 public:
  BitmapSurface(std::int32_t width, std::int32_t height, TColor fill = clWhite)
      : bitmap(width, height, fill), clip(bitmap.Bounds()) {}
  Bitmap& Target(TPoint& o, TRect& c) override {
    o = origin;
    c = clip;
    return bitmap;
  }
  void Damaged(const TRect& area) override { damaged.push_back(area); }
  kiv::GraphicsContext& Graphics() override { return graphics; }

  Bitmap bitmap;
  TPoint origin;
  TRect clip;
  std::vector<TRect> damaged;
  kiv::GraphicsContext graphics;
};

TFont Font(const char* name, std::int32_t height, TFontStyles style = 0, TColor color = clBlack) {
  TFont f;
  f.SetName(name);
  f.SetHeight(height);
  f.SetStyle(style);
  f.SetColor(color);
  return f;
}

// The smallest rectangle holding every pixel that is not `background`.
TRect InkBox(const Bitmap& b, TColor background = clWhite) {
  TRect box;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != background) box = Union(box, {x, y, x + 1, y + 1});
  return box;
}

struct TextCase {
  const char* name;
  std::int32_t height;
  TFontStyles style;
  std::int32_t cell;      // TextHeight
  std::int32_t load;      // TextWidth("load")
  std::int32_t baseline;  // rows from the cell's top to the baseline: the ascent
};

// Measured once with Liberation Sans and DejaVu Sans (unitsPerEm 2048; win ascent and descent
// 1854 + 434 and 1901 + 483). A negative height sizes the em: Arial -13 has ascent
// round(1854 * 13 / 2048) = 12 and descent round(434 * 13 / 2048) = 3. A positive height is the
// cell itself.
constexpr TextCase Cases[] = {
    {"Arial", -13, 0, 15, 24, 12},        {"Arial", 13, 0, 13, 24, 11},
    {"Arial", -20, 0, 22, 37, 18},        {"MS Sans Serif", -11, 0, 13, 24, 10},
    {"MS Sans Serif", 0, 0, 13, 24, 10},  // the default height, -11
    {"MS Sans Serif", 20, 0, 20, 36, 16}, {"MS Sans Serif", 20, fsBold, 20, 41, 16},
    {"MS Sans Serif", 30, 0, 30, 56, 24}, {"MS Sans Serif", -20, 0, 24, 43, 19},
};

class TextMetrics : public testing::TestWithParam<TextCase> {};

TEST_P(TextMetrics, CellWidthAndBaselineAreThePinnedOnes) {
  kiv::GraphicsContext graphics;
  const TextCase& c = GetParam();
  const TFont font = Font(c.name, c.height, c.style);
  EXPECT_EQ(text::Height(graphics, font, "load"), c.cell);
  EXPECT_EQ(text::Width(graphics, font, "load"), c.load);
  // No kerning: a text is as wide as its glyphs one by one.
  EXPECT_EQ(text::Width(graphics, font, "AVAT"), text::Width(graphics, font, "A") * 2 +
                                                     text::Width(graphics, font, "V") +
                                                     text::Width(graphics, font, "T"));
  EXPECT_EQ(text::Width(graphics, font, ""), 0);

  // "H" stands on the baseline; "Hg" keeps its ink inside the cell (neither glyph overhangs its
  // advance in these faces).
  BitmapSurface s(80, 50);
  TCanvas canvas(&s);
  canvas.SetFont(font);
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(5, 7, "H");
  EXPECT_EQ(InkBox(s.bitmap).Bottom, 7 + c.baseline);
  canvas.TextOut(5, 7, "Hg");
  const TRect ink = InkBox(s.bitmap);
  EXPECT_EQ(Intersect(ink, {5, 7, 5 + canvas.TextWidth("Hg"), 7 + c.cell}), ink);
  EXPECT_GT(ink.Bottom, 7 + c.baseline);  // the descender of "g"
}

INSTANTIATE_TEST_SUITE_P(Faces, TextMetrics, testing::ValuesIn(Cases));

TEST(Text, BoldIsAtLeastAsWideAsRegular) {
  kiv::GraphicsContext graphics;
  for (const char* name : {"Arial", "MS Sans Serif"})
    EXPECT_GE(text::Width(graphics, Font(name, 20, fsBold), "load"),
              text::Width(graphics, Font(name, 20), "load"))
        << name;
}

TEST(Text, BlackOnWhiteIsGreyWithFullBlack) {
  BitmapSurface s(60, 30);
  TCanvas canvas(&s);
  canvas.SetFont(Font("MS Sans Serif", 20, 0, clWindowText));  // a system colour, resolved
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(2, 2, "Hg");
  int black = 0, grey = 0;
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 60; ++x) {
      const TColor c = s.bitmap.Pixel(x, y);
      ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
      black += c == clBlack;
      grey += c != clBlack && c != clWhite;
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(grey, 0);
}

TEST(Text, BlendsEachChannelTowardsTheFontColour) {
  BitmapSurface s(60, 30);
  TCanvas canvas(&s);
  canvas.SetFont(Font("Arial", -16, 0, clRed));
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(2, 2, "Hg");
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 60; ++x) {
      const TColor c = s.bitmap.Pixel(x, y);
      ASSERT_EQ(GetRValue(c), 255);
      ASSERT_EQ(GetGValue(c), GetBValue(c));
    }
  EXPECT_NE(InkBox(s.bitmap), TRect{});

  // Blending a colour onto itself changes nothing at any coverage: the rounding is exact.
  BitmapSurface same(60, 30, clGray);
  TCanvas on_grey(&same);
  on_grey.SetFont(Font("Arial", -16, 0, clGray));
  on_grey.SetBrushStyle(bsClear);
  on_grey.TextOut(2, 2, "Hg");
  EXPECT_EQ(InkBox(same.bitmap, clGray), TRect{});
}

TEST(Text, SolidBrushFillsExactlyTheCellAndClearBrushOnlyInks) {
  const TFont font = Font("MS Sans Serif", -11, 0, clBlack);
  BitmapSurface solid(80, 40);
  TCanvas canvas(&solid);
  canvas.SetFont(font);
  canvas.SetBrushColor(clYellow);
  canvas.TextOut(10, 5, "Wg ");
  const TRect cell{10, 5, 10 + canvas.TextWidth("Wg "), 5 + canvas.TextHeight("Wg ")};
  EXPECT_EQ(InkBox(solid.bitmap), cell);
  EXPECT_EQ(solid.damaged.back(), cell);
  EXPECT_EQ(solid.bitmap.Pixel(cell.Right - 1, cell.Top), clYellow);  // under the space

  BitmapSurface clear(80, 40);
  TCanvas clear_canvas(&clear);
  clear_canvas.SetFont(font);
  clear_canvas.SetBrushStyle(bsClear);
  clear_canvas.TextOut(10, 5, "Wg ");
  const TRect ink = InkBox(clear.bitmap);
  EXPECT_EQ(Intersect(ink, cell), ink);
  EXPECT_LT(ink.Right, cell.Right);  // the space leaves no mark
  EXPECT_EQ(clear.damaged.back(), ink);
}

TEST(Text, FontStylesDrawLinesAcrossTheText) {
  BitmapSurface s(80, 40);
  TCanvas canvas(&s);
  canvas.SetFont(Font("MS Sans Serif", 20, fsUnderline | fsStrikeOut));
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(10, 5, "a b");
  const std::int32_t width = canvas.TextWidth("a b");
  int full_rows = 0;
  for (std::int32_t y = 5; y < 25; ++y) {
    bool full = true;
    for (std::int32_t x = 10; x < 10 + width; ++x) full = full && s.bitmap.Pixel(x, y) == clBlack;
    full_rows += full;
  }
  EXPECT_GE(full_rows, 2);
  EXPECT_EQ(Intersect(InkBox(s.bitmap), {10, 5, 10 + width, 25}), InkBox(s.bitmap));
}

TEST(Text, ShiftsByTheOriginAndClips) {
  const TFont font = Font("Arial", -16);
  BitmapSurface plain(80, 40);
  TCanvas plain_canvas(&plain);
  plain_canvas.SetFont(font);
  plain_canvas.SetBrushStyle(bsClear);
  plain_canvas.TextOut(12, 9, "Hg");

  // The canvas's (2, 4) lies at the bitmap's (12, 9); the clip cuts the text through both glyphs.
  const TRect clip{17, 0, 80, 18};
  BitmapSurface clipped(80, 40);
  clipped.origin = {10, 5};
  clipped.clip = clip;
  TCanvas canvas(&clipped);
  canvas.SetFont(font);
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(2, 4, "Hg");
  for (std::int32_t y = 0; y < 40; ++y)
    for (std::int32_t x = 0; x < 80; ++x)
      ASSERT_EQ(clipped.bitmap.Pixel(x, y),
                clip.Contains(x, y) ? plain.bitmap.Pixel(x, y) : clWhite)
          << x << "," << y;
  EXPECT_EQ(clipped.damaged.back(), Intersect(InkBox(plain.bitmap), clip));

  canvas.SetBrushColor(clAqua);
  canvas.TextOut(2, 4, "Hg");
  EXPECT_EQ(InkBox(clipped.bitmap),
            Intersect(clip, {12, 9, 12 + canvas.TextWidth("Hg"), 9 + canvas.TextHeight("Hg")}));
  EXPECT_EQ(clipped.damaged.back(), InkBox(clipped.bitmap));

  // Text far outside, where positions would overflow 32 bits, is clipped away whole.
  const std::size_t calls = clipped.damaged.size();
  canvas.SetFont(Font("Arial", -16, fsUnderline));
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(2147483600, 2147483600, "Hg Hg");
  canvas.TextOut(-2147483600, 4, "Hg Hg");
  EXPECT_EQ(clipped.damaged.size(), calls);
}

TEST(Text, DrawingAgainGivesTheSamePixels) {
  kiv::GraphicsContext graphics;
  const TFont font = Font("MS Sans Serif", 20, fsBold | fsItalic);
  Bitmap first(60, 30, clWhite), second(60, 30, clWhite);
  const TRect a = text::Draw(graphics, {first, {}, first.Bounds()}, font, {3, 3}, "Hg");
  const TRect b = text::Draw(graphics, {second, {}, second.Bounds()}, font, {3, 3}, "Hg");
  EXPECT_EQ(a, b);
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 60; ++x) ASSERT_EQ(first.Pixel(x, y), second.Pixel(x, y));
}

// The text as its glyphs blend one after the other, pixel by pixel, inside the clip (ASCII
// only), from a font cache of its own; returns the union of the glyphs' clipped areas.
TRect GlyphByGlyph(Bitmap& b, const TRect& clip, const TFont& font, TPoint at, std::string_view s) {
  text::FontCache cache;
  text::SizedFace& face = cache.Find(font);
  const PixelValue v = b.PixelOf(ColorToRGB(font.Color()));
  const std::int32_t baseline = at.Y + face.Ascent();
  std::int32_t pen = at.X;
  TRect changed;
  for (const char c : s) {
    const text::Glyph& g = face.GlyphOf(char32_t(c));
    const TRect box{pen + g.left, baseline - g.top, pen + g.left + g.width,
                    baseline - g.top + g.height};
    if (!g.coverage.empty()) changed = Union(changed, Intersect(box, clip));
    for (std::int32_t y = 0; y < g.height; ++y)
      for (std::int32_t x = 0; x < g.width; ++x) {
        const Byte c8 = g.coverage[std::size_t(y * g.width + x)];
        if (c8 != 0 && clip.Contains(box.Left + x, box.Top + y)) {
          PixelValue& p = b.Row(box.Top + y)[box.Left + x];
          p = raster::BlendPixel(p, c8, v);
        }
      }
    pen += g.advance;
  }
  return changed;
}

// Drawing keeps pixels (of each glyph, of whole texts) blended over the background it met: drawn
// again over the same background, over another, over a line through the text (again, and at
// another place), over its own ink, in another colour and style and cut by the clip, the text
// must always be its glyphs blended one after the other.
TEST(Text, KeptPixelsEqualTheGlyphsBlendedOneByOne) {
  kiv::GraphicsContext graphics, measuring;  // measuring draws nothing, so keeps no run
  struct Step {
    const char* text;
    TFontStyles style;
    TColor colour;
    TColor background;
    enum { Plain, Line, OtherLine, OwnInk, Clipped } under;
  };
  constexpr Step Steps[] = {
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"roundrect", fsBold, clBlack, 0x00C0C0C0, Step::Plain},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Line},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Line},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::OtherLine},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Line},
      {"roundrect", fsBold, clBlack, 0x00C0C0C0, Step::Line},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"roundrect", 0, clBlack, 0x00D0D0D0, Step::Line},
      {"roundrect", 0, clBlack, 0x00E0E0E0, Step::Plain},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"roundrect", 0, clRed, 0x00C0C0C0, Step::Plain},
      {"roundrect", 0, clRed, 0x00C0C0C0, Step::Line},
      {"roundrect", 0, clBlack, 0x00C0C0C0, Step::OwnInk},
      {"roundrect", fsBold, clBlack, 0x00C0C0C0, Step::Clipped},
      {"ellipse", fsBold, clBlack, 0x00C0C0C0, Step::Line},
      {"ellipse", fsBold, clBlack, 0x00C0C0C0, Step::Plain},
      {"Wave AVA", 0, 0x00336699, 0x00FFFFFF, Step::Plain},  // glyphs that reach over each other
      {"Wave AVA", 0, 0x00336699, 0x00FFFFFF, Step::Line},
      // Texts of one length, and texts alike in their first sixteen bytes, are still told apart.
      {"load", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"save", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"line", 0, clBlack, 0x00C0C0C0, Step::Line},
      {"lines", 0, clBlack, 0x00C0C0C0, Step::Line},
      {"kept pixels of A", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"kept pixels of AB", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"kept pixels of AC", 0, clBlack, 0x00C0C0C0, Step::Plain},
      {"kept pixels of AB", 0, clBlack, 0x00C0C0C0, Step::Line},
      {"kept pixels of AC", 0, clBlack, 0x00C0C0C0, Step::Line},
  };
  constexpr std::int32_t W = 240, H = 40;
  Bitmap drawn(W, H, clWhite, PixelOrder::Rgb), expected(W, H, clWhite, PixelOrder::Rgb);
  for (std::size_t k = 0; k < std::size(Steps); ++k) {
    const Step& step = Steps[k];
    const TFont font = Font("MS Sans Serif", 20, step.style, step.colour);
    TRect clip = drawn.Bounds();
    for (Bitmap* b : {&drawn, &expected}) {
      if (step.under != Step::OwnInk) b->Fill(b->Bounds(), step.background);
      if (step.under == Step::Line) b->Fill({30, 0, 32, H}, 0x00E0E0E0);
      if (step.under == Step::OtherLine) b->Fill({31, 0, 33, H}, 0x00E0E0E0);
    }
    if (step.under == Step::Clipped) clip = {0, 18, 40, H};
    const TRect area = text::Draw(graphics, {drawn, {}, clip}, font, {10, 8}, step.text);
    EXPECT_EQ(area, GlyphByGlyph(expected, clip, font, {10, 8}, step.text)) << "step " << k;
    // Measured from its kept run now, the text is as wide as its glyphs' advances.
    EXPECT_EQ(text::Width(graphics, font, step.text), text::Width(measuring, font, step.text))
        << "step " << k;
    std::int32_t differ = 0;
    for (std::int32_t y = 0; y < H; ++y)
      for (std::int32_t x = 0; x < W; ++x) differ += drawn.Row(y)[x] != expected.Row(y)[x];
    EXPECT_EQ(differ, 0) << "step " << k;
  }
}

// A run whose pixels could not be made, memory having run out, is never found afterwards: the
// text drawn again is still its glyphs blended one by one, and nothing reads past the few pixels
// that the run's slot held before.
TEST(Text, KeptRunOfAFailedDrawingIsNeverFound) {
  kiv::GraphicsContext graphics;
  constexpr std::int32_t W = 300, H = 50;
  Bitmap drawn(W, H, clWhite, PixelOrder::Rgb), expected(W, H, clWhite, PixelOrder::Rgb);
  // Every slot for runs then holds a tiny text's few pixels, so the next run needs new memory.
  for (TColor c = 1; c <= 64; ++c)
    text::Draw(graphics, {drawn, {}, drawn.Bounds()}, Font("MS Sans Serif", -8, 0, c), {0, 0}, "i");
  const TFont font = Font("MS Sans Serif", -30);
  const std::string_view s = "WWWWWWWW";
  text::Width(graphics, font, s);  // the glyphs are loaded now, not while memory fails
  drawn.Fill(drawn.Bounds(), clWhite);
  FailingNew::from = 8192;
  EXPECT_THROW(text::Draw(graphics, {drawn, {}, drawn.Bounds()}, font, {4, 4}, s), std::bad_alloc);
  FailingNew::from = 0;
  drawn.Fill(drawn.Bounds(), clWhite);
  EXPECT_EQ(text::Draw(graphics, {drawn, {}, drawn.Bounds()}, font, {4, 4}, s),
            GlyphByGlyph(expected, expected.Bounds(), font, {4, 4}, s));
  std::int32_t differ = 0;
  for (std::int32_t y = 0; y < H; ++y)
    for (std::int32_t x = 0; x < W; ++x) differ += drawn.Row(y)[x] != expected.Row(y)[x];
  EXPECT_EQ(differ, 0);
}

TEST(Text, UnknownNameFallsBackAndHugeHeightIsRefused) {
  kiv::GraphicsContext graphics;
  const TFont unknown = Font("No Such Font Family Anywhere", -11);
  EXPECT_NO_THROW(text::Width(graphics, unknown, "load"));
  EXPECT_GT(text::Width(graphics, unknown, "load"), 0);
  EXPECT_GT(text::Height(graphics, unknown, "load"), 0);
  EXPECT_THROW(text::Height(graphics, Font("Arial", -100000), "x"), std::runtime_error);
  EXPECT_THROW(text::Width(graphics, Font("Arial", INT32_MIN), "x"), std::runtime_error);
  EXPECT_THROW(text::Width(graphics, Font("Arial", 3000), "x"), std::runtime_error);
  EXPECT_EQ(text::Height(graphics, Font("Arial", -13), "x"),
            15);  // and the cache still serves others
}

TEST(Text, InvalidUtf8BecomesReplacementGlyphs) {
  kiv::GraphicsContext graphics;
  const TFont font = Font("MS Sans Serif", -11);
  const std::int32_t replacement = text::Width(graphics, font, "\xEF\xBF\xBD");
  const std::int32_t az = text::Width(graphics, font, "az");
  struct Bad {
    const char* text;
    int replacements;  // one per byte that starts no well-formed sequence
  };
  // 'z' is no hex digit, so it ends each escape.
  const Bad bad[] = {
      {"a\xFFz", 1},         {"a\xC3z", 1},     {"a\xE2\x82z", 2},         {"a\x80z", 1},
      {"a\xED\xA0\x80z", 3}, {"a\xC0\xAFz", 2}, {"a\xF4\x90\x80\x80z", 4},
  };
  Bitmap bitmap(60, 20, clWhite);
  for (const Bad& b : bad) {
    EXPECT_EQ(text::Width(graphics, font, b.text), az + b.replacements * replacement) << b.text;
    text::Draw(graphics, {bitmap, {}, bitmap.Bounds()}, font, {0, 0}, b.text);
  }
  EXPECT_EQ(text::Width(graphics, font, "\xC3\xA9"),
            text::Width(graphics, font, "e"));  // é is one glyph
  EXPECT_EQ(text::Width(graphics, font, "a\xC3"), text::Width(graphics, font, "a") + replacement);
}

}  // namespace
