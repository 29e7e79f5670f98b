// Painting as a sequence of canvas calls: background, frame, cells in order, the state of the
// canvas that onBtnPaint receives, and what a handler's changes do to the next cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/array_btn_fixture.h"

using namespace kiv;

namespace {

// One row of two 12 x 10 buttons, 2 apart, inside a border of 1: 28 x 12 pixels.
void MakeSmall(TKivArrayBtn& btn) {
  btn.SetBorder(1);
  btn.SetBtnSpacing(2);
  btn.SetBtnWidth(12);
  btn.SetBtnHeight(10);
  btn.SetColumns(2);
  btn.SetRows(1);
}

// Puts the canvas into one line: pen width and colour, brush style and colour, and pen position.
// Any brush style other than bsClear reads as solid. snprintf cuts the text at the buffer's size
// rather than writing past it.
std::string CanvasState(TKivArrayBtn& btn) {
  const TCanvas& c = btn.Canvas();
  char s[120];
  std::snprintf(s, sizeof s, "pen %d %08X brush %s %08X at %d,%d", c.Pen().Width(), c.Pen().Color(),
                c.Brush().Style() == bsClear ? "clear" : "solid", c.Brush().Color(), c.PenPos().X,
                c.PenPos().Y);
  return s;
}

}  // namespace

// The background goes around the cells, which cover the rest: above them, to the left of each,
// to the right of the last, below them.
TEST(PaintLog, FullRepaintDrawsBackgroundFrameAndCells) {
  ArrayBtnRig rig;
  MakeSmall(rig.btn);
  rig.btn.PressBtn(1);
  rig.log.Clear();
  rig.ObserveCanvas();
  rig.host.Repaint(rig.btn);
  // Trace with border 1 and cells at x 1 to 13 and 15 to 27: the strips are the top row, the
  // column left of cell 0, the 2-pixel gap at 13 to 15, the column right of cell 1, and the bottom
  // row. The frame runs from (27,0) through (0,0) to (0,11) in one colour and back to (27,0) in
  // another. Cell 1 is down: its face colour differs, and its two edge colours differ from those
  // of flat cell 0.
  EXPECT_EQ(rig.log.Text(),
            "Brush.Color=FF00000F\n"
            "Pen.Width=1\n"
            "Pen.Color=00808080\n"
            "FillRect(0,0,28,1)\n"
            "FillRect(0,1,1,11)\n"
            "FillRect(13,1,15,11)\n"
            "FillRect(27,1,28,11)\n"
            "FillRect(0,11,28,12)\n"
            "Pen.Color=00FFFFFF\n"
            "MoveTo(27,0)\n"
            "LineTo(0,0)\n"
            "LineTo(0,11)\n"
            "Pen.Color=00808080\n"
            "LineTo(27,11)\n"
            "LineTo(27,0)\n"
            "Pen.Width=1\n"
            "Brush.Style=bsSolid\n"
            "Brush.Color=00C0C0C0\n"
            "FillRect(1,1,13,11)\n"
            "Pen.Color=00808080\n"
            "MoveTo(12,1)\n"
            "LineTo(1,1)\n"
            "LineTo(1,10)\n"
            "Pen.Color=00808080\n"
            "LineTo(12,10)\n"
            "LineTo(12,1)\n"
            "paint 0 stFlat\n"
            "Pen.Width=1\n"
            "Brush.Style=bsSolid\n"
            "Brush.Color=00F0F0F0\n"
            "FillRect(15,1,27,11)\n"
            "Pen.Color=00202020\n"
            "MoveTo(26,1)\n"
            "LineTo(15,1)\n"
            "LineTo(15,10)\n"
            "Pen.Color=00FFFFFF\n"
            "LineTo(26,10)\n"
            "LineTo(26,1)\n"
            "paint 1 stDown\n");
}

TEST(PaintLog, FlatShapeFramesInShadowAndHasNoFrameWithoutBorder) {
  ArrayBtnRig rig;
  MakeSmall(rig.btn);
  rig.btn.SetBtnShape(bsFlat);
  rig.ObserveCanvas();
  rig.host.Repaint(rig.btn);
  // Flat shape fills the whole control once, (0,0,28,12), instead of strips. Each cell's RoundRect
  // starts one pixel inside the cell's top left, so cell 0's (1,1,13,11) becomes (2,2,13,11).
  EXPECT_EQ(rig.log.Only({"Pen.Color", "MoveTo", "RoundRect", "FillRect"}),
            (std::vector<std::string>{"Pen.Color=00808080", "FillRect(0,0,28,12)",
                                      "Pen.Color=00808080", "MoveTo(27,0)", "Pen.Color=00808080",
                                      "Pen.Color=00808080", "RoundRect(2,2,13,11,10,10)",
                                      "Pen.Color=00808080", "RoundRect(16,2,27,11,10,10)"}));
  rig.btn.SetBorder(0);
  rig.log.Clear();
  rig.host.Repaint(rig.btn);
  // Without a border nothing is framed, and the single fill covers just the grid: 12+2+12 = 26 by
  // 10.
  EXPECT_TRUE(rig.log.Only({"MoveTo", "LineTo"}).empty());
  EXPECT_EQ(rig.log.Only({"FillRect"}), (std::vector<std::string>{"FillRect(0,0,26,10)"}));
}

TEST(PaintLog, FlatCornerFollowsHeightWithinLimits) {
  const struct {
    Byte height;
    int corner;
  } cases[] = {{10, 10}, {21, 10}, {22, 11}, {81, 40}, {82, 40}, {200, 40}};
  for (const auto& c : cases) {
    ArrayBtnRig rig(200, 500);
    rig.btn.SetBtnShape(bsFlat);
    rig.btn.SetBtnHeight(c.height);
    rig.ObserveCanvas();
    // Observing starts before the edge change, so the repaint that SetBtnEdge causes is the one
    // logged.
    rig.btn.SetBtnEdge(2);
    const TRect r = rig.btn.GetBtnRect(0);
    const std::string expected = "RoundRect(" + std::to_string(r.Left + 1) + "," +
                                 std::to_string(r.Top + 1) + "," + std::to_string(r.Right) + "," +
                                 std::to_string(r.Bottom) + "," + std::to_string(c.corner) + "," +
                                 std::to_string(c.corner) + ")";
    EXPECT_EQ(rig.log.Only({"RoundRect"}).at(0), expected) << int(c.height);
    // The second Pen.Width entry, not the first, is the one that carries the edge width.
    EXPECT_EQ(rig.log.Only({"Pen.Width"}).at(1), "Pen.Width=2");
  }
}

// The handler sees the canvas as the cell's drawing left it.
TEST(PaintLog, HandlerReceivesCanvasState) {
  const struct {
    TBtnShape shape;
    Byte edge;
    bool hot;
    const char* expected;
  } cases[] = {
      {bs3D, 1, false, "pen 1 00808080 brush solid 00C0C0C0 at 49,10"},
      {bs3D, 2, false, "pen 1 00808080 brush solid 00C0C0C0 at 48,11"},
      {bs3D, 2, true, "pen 1 00202020 brush solid 00C0C0C0 at 48,11"},
      {bsFlat, 1, true, "pen 1 00FFFFFF brush solid 00C0C0C0"},
      {bsFlat, 2, false, "pen 2 00808080 brush solid 00C0C0C0"},
  };
  for (const auto& c : cases) {
    ArrayBtnRig rig;
    rig.btn.SetBtnShape(c.shape);
    rig.btn.SetBtnEdge(c.edge);
    std::string got;
    rig.btn.onBtnPaint = [&](TObject*, Byte n, TBtnStatus) {
      if (n == 0) got = CanvasState(rig.btn);
    };
    if (c.hot)
      rig.MoveTo(0);
    else
      rig.host.Repaint(rig.btn);
    // Flat cells are compared without the pen position.
    if (c.shape == bsFlat) got = got.substr(0, got.find(" at "));
    EXPECT_EQ(got, c.expected) << int(c.shape) << " edge " << int(c.edge);
  }
  ArrayBtnRig rig;
  rig.btn.PressBtn(3);
  std::string got;
  rig.btn.onBtnPaint = [&](TObject*, Byte, TBtnStatus) { got = CanvasState(rig.btn); };
  // The handler is attached only after the press, so only later paints reach got.
  rig.btn.MouseLeave();  // nothing hot: nothing drawn
  EXPECT_EQ(got, "");
  // SetBtnEdge repaints every cell. got is overwritten each time, so it ends with the canvas after
  // cell 3, which is down, at (94,45) = (Right-1, Top) of (55,45,95,75).
  rig.btn.SetBtnEdge(1);
  EXPECT_EQ(got, "pen 1 00FFFFFF brush solid 00F0F0F0 at 94,45");
}

TEST(PaintLog, AllButtonsIncludeHiddenCellsWithoutEvent) {
  ArrayBtnRig rig;
  rig.ObserveCanvas();
  // Painting a cell as hidden fills its rect with the background colour and raises no event. It
  // only draws and leaves the status unchanged, so PaintAllBtns below still reports cell 2 as
  // stFlat.
  rig.btn.PaintBtn(2, stHidden);
  EXPECT_EQ(rig.log.Text(),
            "Pen.Width=1\n"
            "Brush.Style=bsSolid\n"
            "Brush.Color=FF00000F\n"
            "Brush.Style=bsSolid\n"
            "FillRect(10,45,50,75)\n");
  rig.log.Clear();
  rig.btn.PaintAllBtns();
  EXPECT_EQ(
      rig.log.Only({"paint", "FillRect"}),
      (std::vector<std::string>{"FillRect(10,10,50,40)", "paint 0 stFlat", "FillRect(55,10,95,40)",
                                "paint 1 stFlat", "FillRect(10,45,50,75)", "paint 2 stFlat",
                                "FillRect(55,45,95,75)", "paint 3 stFlat"}));
  rig.log.Clear();
  // Numbers from 49 up name no cell, so painting them draws and logs nothing.
  for (int n = 49; n <= 255; ++n) rig.btn.PaintBtn(Byte(n), stDown);
  EXPECT_EQ(rig.Take(), "");
}

// A handler that leaves the brush clear and a wide pen changes neither the next background nor
// the next cell.
TEST(PaintLog, HandlerCanvasChangesDoNotReachTheNextCell) {
  ArrayBtnRig rig;
  rig.btn.onBtnPaint = [&](TObject*, Byte, TBtnStatus) {
    rig.btn.Canvas().SetBrushStyle(bsClear);
    rig.btn.Canvas().SetPenWidth(6);
  };
  // The first repaint leaves the canvas as the handler set it. The observed second repaint
  // therefore starts from a clear brush and a 6-wide pen.
  rig.host.Repaint(rig.btn);
  rig.ObserveCanvas();
  rig.host.Repaint(rig.btn);
  const auto lines = rig.log.Only({"Pen.Width", "Brush", "FillRect(10,45"});
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Brush.Color=FF00000F");  // the background's colour turns the brush solid
  EXPECT_EQ(lines[1], "Pen.Width=1");
  // The paint does not restore the canvas afterwards: the handler's pen width is still there.
  EXPECT_EQ(rig.btn.Canvas().Pen().Width(), 6);
  const Bitmap& b = rig.host.Pixels();
  // (5,5) lies in the border around the grid. (30,60) and (70,60) fall inside cells 2 and 3, whose
  // faces are drawn solid despite the clear brush.
  EXPECT_EQ(b.Pixel(5, 5), ColorToRGB(clBtnFace));
  EXPECT_EQ(b.Pixel(30, 60), DefaultBtnColors.Face);
  EXPECT_EQ(b.Pixel(70, 60), DefaultBtnColors.Face);
}

TEST(PaintLog, DesignStateDrawsEveryCellAndCallsNoHandler) {
  ArrayBtnRig rig;
  rig.btn.SetDesigning(true);
  rig.ObserveCanvas();
  rig.host.Repaint(rig.btn);
  const std::vector<std::string> fills = rig.log.Only({"FillRect"});
  for (Byte i = 0; i < 4; ++i) {
    const TRect r = rig.btn.GetBtnRect(i);
    const std::string face = "FillRect(" + std::to_string(r.Left) + "," + std::to_string(r.Top) +
                             "," + std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
    // Each cell face is filled exactly once while designing.
    EXPECT_EQ(std::count(fills.begin(), fills.end(), face), 1) << face;
  }
  EXPECT_TRUE(rig.log.Only({"paint"}).empty());
}
