// The canvas's own rules that need no pixels: brush style and colour, state that persists, and
// the error of a canvas without a surface.
#include <gtest/gtest.h>

#include "platform/graphics/canvas.h"
#include "tests/support/bitmap_surface.h"
#include "tests/support/test_host.h"

using namespace kiv;

TEST(Brush, SettingColourMakesClearBrushSolid) {
  TBrush b;
  b.SetStyle(bsClear);
  EXPECT_EQ(b.Color(), clWhite);
  b.SetColor(0x00123456);
  EXPECT_EQ(b.Style(), bsSolid);
  EXPECT_EQ(b.Color(), 0x00123456u);
}

TEST(Canvas, ObserverSeesCallsInOrder) {
  TCanvas canvas;
  CallLog log;
  canvas.SetObserver(&log);
  canvas.SetPenColor(0x00808080);
  canvas.SetBrushStyle(bsClear);
  canvas.MoveTo(5, 10);
  EXPECT_EQ(log.Text(), "Pen.Color=00808080\nBrush.Style=bsClear\nMoveTo(5,10)\n");
  EXPECT_EQ(canvas.PenPos(), (TPoint{5, 10}));
}

// Without a surface there are neither pixels nor a graphics context whose fonts could measure.
TEST(Canvas, DrawingOrMeasuringWithoutSurfaceThrows) {
  TCanvas canvas;
  EXPECT_THROW(canvas.FillRect({0, 0, 1, 1}), std::logic_error);
  EXPECT_THROW(canvas.TextOut(0, 0, "x"), std::logic_error);
  EXPECT_THROW(canvas.TextWidth("x"), std::logic_error);
  EXPECT_THROW(canvas.TextHeight("x"), std::logic_error);
}

TEST(Canvas, ObserverLinesOfLongTextsAreCutNotOverrun) {
  BitmapSurface surface(4, 4);
  TCanvas canvas(&surface);
  CallLog log;
  canvas.SetObserver(&log);
  const std::string text(400, 'x');
  canvas.TextWidth(text);
  canvas.TextHeight(text);
  ASSERT_EQ(log.lines.size(), 2u);
  for (const auto& line : log.lines) {
    EXPECT_LT(line.size(), 160u);
    EXPECT_EQ(line.substr(0, 4), "Text");
  }
}
