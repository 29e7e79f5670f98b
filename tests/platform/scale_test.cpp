// The canvas on a scaled surface: straight figures become whole blocks of device pixels, curves
// and text are drawn at device resolution, metrics and the call log stay logical.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/text.h"
#include "platform/ui/form.h"
#include "tests/support/bitmap_surface.h"
#include "tests/support/scale_check.h"
#include "tests/support/test_host.h"

using namespace kiv;

namespace {

constexpr std::int32_t kW = 40, kH = 30;
constexpr TColor kPaper = 0x00EEDDCC;

using Drawing = std::function<void(TCanvas&)>;

// Draws on a surface of the given scale, with the canvas's origin and clip away from the corner so
// that both are mapped; returns the surface.
BitmapSurface Render(const Drawing& draw, std::int32_t scale, CallLog* log = nullptr) {
  BitmapSurface surface(kW, kH, kPaper, scale);
  surface.origin = {3, 2};
  surface.clip = {1, 1, kW - 2, kH - 3};
  TCanvas canvas(&surface);
  canvas.SetObserver(log);
  draw(canvas);
  return surface;
}

Drawing Line(TPoint from, TPoint to, std::int32_t width) {
  return [=](TCanvas& c) {
    c.SetPenColor(clRed);
    c.SetPenWidth(width);
    c.MoveTo(from.X, from.Y);
    c.LineTo(to.X, to.Y);
  };
}

Drawing Outline(std::int32_t width, bool clear) {
  return [=](TCanvas& c) {
    c.SetPenColor(clNavy);
    c.SetPenWidth(width);
    if (clear)
      c.SetBrushStyle(bsClear);
    else
      c.SetBrushColor(clYellow);
    c.Rectangle(4, 3, 22, 17);
  };
}

struct StraightCase {
  const char* name;
  Drawing draw;
};

}  // namespace

// Every straight figure covers the device blocks of the logical pixels that it covers unscaled,
// and reports their device area as changed; the log is the same logical one.
TEST(Scale, StraightFiguresCoverWholeBlocks) {
  const StraightCase cases[] = {
      {"fill",
       [](TCanvas& c) {
         c.SetBrushColor(clGreen), c.FillRect({-5, 4, 9, 40});
       }},
      {"right w1", Line({2, 5}, {20, 5}, 1)},
      {"left w1", Line({20, 5}, {2, 5}, 1)},
      {"down w2", Line({6, 1}, {6, 20}, 2)},
      {"up w2", Line({6, 20}, {6, 1}, 2)},
      {"right w3", Line({0, 9}, {30, 9}, 3)},
      {"left w4", Line({30, 9}, {0, 9}, 4)},
      {"down w4", Line({9, 0}, {9, 22}, 4)},
      {"up w5", Line({9, 22}, {9, -4}, 5)},
      {"rectangle w1", Outline(1, false)},
      {"rectangle w2", Outline(2, false)},
      {"rectangle w3 clear", Outline(3, true)},
      {"rectangle w4", Outline(4, false)},
      {"frame of lines",
       [](TCanvas& c) {
         c.SetPenColor(clMaroon);
         c.MoveTo(20, 2), c.LineTo(2, 2), c.LineTo(2, 15), c.LineTo(20, 15), c.LineTo(20, 2);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CallLog log1;
    const BitmapSurface one = Render(k.draw, 1, &log1);
    for (std::int32_t s : {2, 3}) {
      SCOPED_TRACE(s);
      CallLog logs;
      const BitmapSurface scaled = Render(k.draw, s, &logs);
      EXPECT_EQ(BlockMismatches(one.bitmap, scaled.bitmap, s, one.bitmap.Bounds()), "");
      EXPECT_EQ(ScaleRect(one.DamagedArea(), s), scaled.DamagedArea());
      EXPECT_EQ(log1.lines, logs.lines);
    }
  }
}

// A rounded rectangle's sides are straight: only its corner boxes differ from the blocks.
TEST(Scale, RoundRectSidesCoverWholeBlocksAndCornersAreDrawnAtDeviceResolution) {
  for (std::int32_t w : {1, 2, 3}) {
    SCOPED_TRACE(w);
    const Drawing draw = [w](TCanvas& c) {
      c.SetPenWidth(w);
      c.SetBrushColor(clSilver);
      c.RoundRect(4, 3, 30, 20, 10, 8);
    };
    const BitmapSurface one = Render(draw, 1);
    BitmapSurface two(kW, kH, kPaper, 2);
    two.origin = {3, 2};
    two.clip = {1, 1, kW - 2, kH - 3};
    TCanvas canvas(&two);
    CurveMask mask(canvas, two.origin, 2);
    draw(canvas);
    ASSERT_EQ(mask.Boxes().size(), 4u);
    EXPECT_EQ(BlockMismatches(one.bitmap, two.bitmap, 2, one.bitmap.Bounds(), std::ref(mask)), "");
    // Without the mask the corners show that they were not enlarged from scale 1.
    EXPECT_NE(BlockMismatches(one.bitmap, two.bitmap, 2, one.bitmap.Bounds()), "");
  }
}

// An ellipse at scale 2 is the unscaled ellipse of twice the pen-grown bounds with twice the
// outline (for odd pens, whose growth doubles exactly).
TEST(Scale, EllipseIsDrawnFromTheScaledGrownBoundsWithAScaledOutline) {
  for (std::int32_t w : {1, 3, 5}) {
    SCOPED_TRACE(w);
    const BitmapSurface two = Render(
        [w](TCanvas& c) {
          c.SetPenWidth(w);
          c.SetBrushColor(clAqua);
          c.Ellipse(3, 2, 24, 19);
        },
        2);
    BitmapSurface device(2 * kW, 2 * kH, kPaper);
    device.origin = {6, 4};
    device.clip = {2, 2, 2 * kW - 4, 2 * kH - 6};
    TCanvas canvas(&device);
    canvas.SetPenWidth(2 * w);
    canvas.SetBrushColor(clAqua);
    const std::int32_t g = (w - 1) / 2, g2 = (2 * w - 1) / 2;  // the growths, logical and device
    canvas.Ellipse(2 * (3 - g) + g2, 2 * (2 - g) + g2, 2 * (24 + g) - g2, 2 * (19 + g) - g2);
    EXPECT_EQ(BlockMismatches(device.bitmap, two.bitmap, 1, device.bitmap.Bounds()), "");
  }
}

// Text at scale 2 is the font of twice the size, drawn on the device pixels; its metrics are that
// font's divided by 2, rounded up, and a solid brush fills exactly the logical cell.
TEST(Scale, TextIsTheDoubledFontAndMeasuresInLogicalPixels) {
  kiv::GraphicsContext graphics;
  struct Case {
    const char* name;
    std::int32_t height;
    TFontStyles style;
    const char* text;
  } cases[] = {{"Arial", -11, 0, "roundrect"},
               {"Arial", -13, fsBold, "circle"},
               {"MS Sans Serif", 15, 0, "Wq|"},
               {"Arial", -7, fsUnderline, "i"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    TFont font;
    font.SetName(k.name);
    font.SetHeight(k.height);
    font.SetStyle(k.style);
    font.SetColor(clBlack);
    TFont doubled = font;
    doubled.SetHeight(2 * k.height);
    BitmapSurface two(kW * 2, kH, kPaper, 2);
    TCanvas canvas(&two);
    canvas.SetFont(font);
    const std::int32_t w2 = text::Width(graphics, doubled, k.text),
                       h2 = text::Height(graphics, doubled, k.text);
    EXPECT_EQ(canvas.TextWidth(k.text), (w2 + 1) / 2);
    EXPECT_EQ(canvas.TextHeight(k.text), (h2 + 1) / 2);

    // The glyphs: exactly the doubled font's at the device position.
    canvas.SetBrushStyle(bsClear);
    canvas.TextOut(3, 2, k.text);
    Bitmap expected(kW * 4, kH * 2, kPaper);
    text::Draw(graphics, {expected, {0, 0}, expected.Bounds()}, doubled, {6, 4}, k.text);
    EXPECT_EQ(BlockMismatches(expected, two.bitmap, 1, expected.Bounds()), "");

    // The brush cell: the device blocks of the logical cell, nothing around it.
    BitmapSurface cell(kW * 2, kH, kPaper, 2);
    TCanvas c2(&cell);
    c2.SetFont(font);
    c2.SetFontColor(clLime);
    c2.SetBrushColor(clLime);
    c2.TextOut(3, 2, k.text);
    const TRect logical{3, 2, 3 + c2.TextWidth(k.text), 2 + c2.TextHeight(k.text)};
    EXPECT_EQ(cell.InkBounds(kPaper), ScaleRect(logical, 2));
  }
}

// Pixel reads the top-left device pixel of a logical pixel, through the origin, and the clip
// is logical.
TEST(Scale, PixelReadsTheFirstDevicePixelOfTheLogicalOne) {
  BitmapSurface s(10, 10, clWhite, 3);
  s.origin = {1, 2};
  s.clip = {0, 0, 5, 10};
  s.bitmap.Fill({12, 15, 13, 16}, clRed);   // device (12, 15): logical (4, 5), canvas (3, 3)
  s.bitmap.Fill({13, 15, 15, 18}, clBlue);  // the rest of the block
  TCanvas canvas(&s);
  EXPECT_EQ(canvas.Pixel(3, 3), clRed);
  EXPECT_EQ(canvas.Pixel(3, 4), clWhite);
  EXPECT_EQ(canvas.Pixel(4, 3), clBlack);  // logical x 5: outside the clip
}

// A form on a window of scale 2: its client size and repaints are logical, its backing store and
// what it presents are device pixels, and its controls draw at the window's scale.
TEST(Scale, FormKeepsLogicalSizesAndPresentsDeviceAreas) {
  HeadlessBackend backend;
  EXPECT_THROW(backend.SetScale(0), std::invalid_argument);
  EXPECT_THROW(backend.SetScale(4), std::invalid_argument);
  backend.SetScale(2);
  TForm form(nullptr);
  form.SetClientWidth(50);
  form.SetClientHeight(40);
  form.AttachWindow(backend);
  EXPECT_EQ(form.Scale(), 2);
  EXPECT_EQ(form.ClientWidth(), 50);
  EXPECT_EQ(form.ClientHeight(), 40);
  EXPECT_EQ(form.ClientBitmap().Width(), 100);
  form.SetClientWidth(60);
  EXPECT_EQ(form.ClientBitmap().Width(), 120);
  form.RepaintDirty();
  form.TakeChanged();
  form.InvalidateArea({10, 5, 20, 500});
  form.RepaintDirty();
  EXPECT_EQ(form.TakeChanged(), std::vector<TRect>({{20, 10, 40, 80}}));
}

// A slanted line whose device end points lie beyond 32 bits is cut to the clip and still drawn
// along its course.
TEST(Scale, SlantedLineBeyond32BitsIsDrawnAlongItsCourse) {
  const BitmapSurface s = Render(Line({-1500000000, -1500000000}, {1500000000, 1500000000}, 1), 2);
  // Canvas (x, x) is device (2 (x + 3), 2 (x + 2)): device y = device x - 2, give or take the pen.
  std::int32_t inked = 0;
  for (std::int32_t y = 0; y < s.bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < s.bitmap.Width(); ++x)
      if (s.bitmap.Pixel(x, y) != kPaper) {
        ++inked;
        EXPECT_LE(std::abs(y - (x - 2)), 2) << x << "," << y;
      }
  EXPECT_GT(inked, 2 * 2 * 20);
}
