// The pixels of each look, on a control of one 12 x 10 button: the frame, the face and the
// edges of every status in both edge widths.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/array_btn_fixture.h"

using namespace kiv;

namespace {

// The host's colour, which the control takes on through SetParentColor, so pixels that no step
// paints show as 'b' in the maps.
constexpr TColor kBackground = 0x00336699;

// One expected picture: the control's border and bevel widths, the state Draw brings button 0
// into, and the map that Map must return for it.
struct LookCase {
  // Passed to SetBorder; with no spacing the mapped client rect is the 12 x 10 cell plus this on
  // every side, so a border of 1 gives 14 x 12 characters and 2 gives 16 x 14.
  Byte border;
  // Passed to SetBtnEdge; the face shrinks by this on each side, so edge 1 leaves a 10 x 8 face in
  // the 12 x 10 cell and edge 2 an 8 x 6 face.
  Byte edge;
  // One of "flat", "hi", "down" or "hidden"; "flat" matches no branch in Draw and so is the
  // picture the full repaint leaves.
  std::string look;
  // Rows of Map's characters from top to bottom, each ending in a newline.
  const char* map;
};

// One button in the given look, drawn the way the control draws it in use.
std::string Draw(const LookCase& c, TBtnShape shape) {
  // The host is larger than the control, but only the control's client rect is mapped.
  ArrayBtnRig rig(40, 30);
  rig.host.SetColor(kBackground);
  rig.btn.SetParentColor(true);
  auto& btn = rig.btn;
  btn.SetBorder(c.border);
  // No spacing, so the one cell touches the border and the client rect is exactly cell plus
  // border.
  btn.SetBtnSpacing(0);
  btn.SetBtnWidth(12);
  btn.SetBtnHeight(10);
  btn.SetRows(1);
  btn.SetColumns(1);
  btn.SetBtnShape(shape);
  btn.SetBtnEdge(c.edge);
  // The full repaint draws the frame and the button up; the looks below only redraw the cell on
  // top of it.
  rig.host.Repaint(btn);
  // Resting the pointer on the button makes it hot, and it is drawn highlighted.
  if (c.look == "hi") rig.MoveTo(0);
  // Drawn down, with DownFace (',') for its face.
  if (c.look == "down") btn.PressBtn(0);
  // In the hidden look only the cell shows the background; the frame drawn by the repaint stays,
  // as the "hidden" map shows.
  if (c.look == "hidden") btn.PaintBtn(0, stHidden);
  // The maps hold only when the control draws with these default colours, since Map names pixels
  // by them.
  const auto& k = DefaultBtnColors;
  // Each pixel of the client rect becomes the character of its colour, one text row per pixel row.
  return Map(rig.host.Pixels(), btn.ClientRect(),
             {{kBackground, 'b'},
              {k.Face, '.'},
              {k.DownFace, ','},
              {k.Shadow, 's'},
              {k.Light, 'L'},
              {k.Dark, 'D'}});
}

}  // namespace

// Bevelled buttons: the frame is Light on top and left and Shadow on bottom and right; highlighted
// puts Light on the cell's top-left and Dark on its bottom-right, down swaps them, and flat uses
// Shadow alone.
TEST(Pixels, RaisedLooks) {
  const LookCase cases[] = {
      {1, 1, "flat",
       "LLLLLLLLLLLLLL\n"
       "Lsssssssssssss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Ls..........ss\n"
       "Lsssssssssssss\n"
       "ssssssssssssss\n"},
      {1, 1, "hi",
       "LLLLLLLLLLLLLL\n"
       "LLLLLLLLLLLLLs\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LL..........Ds\n"
       "LDDDDDDDDDDDDs\n"
       "ssssssssssssss\n"},
      {1, 1, "down",
       "LLLLLLLLLLLLLL\n"
       "LDDDDDDDDDDDDs\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LD,,,,,,,,,,Ls\n"
       "LLLLLLLLLLLLLs\n"
       "ssssssssssssss\n"},
      {1, 1, "hidden",
       "LLLLLLLLLLLLLL\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "Lbbbbbbbbbbbbs\n"
       "ssssssssssssss\n"},
      {1, 2, "flat",
       "LLLLLLLLLLLLLL\n"
       "Lsssssssssssss\n"
       "Lsssssssssssss\n"
       "Lss........sss\n"
       "Lss........sss\n"
       "Lss........sss\n"
       "Lss........sss\n"
       "Lss........sss\n"
       "Lss........sss\n"
       "Lsssssssssssss\n"
       "Lsssssssssssss\n"
       "ssssssssssssss\n"},
      {1, 2, "hi",
       "LLLLLLLLLLLLLL\n"
       "LLLLLLLLLLLLLs\n"
       "LLLLLLLLLLLLDs\n"
       "LLL........DDs\n"
       "LLL........DDs\n"
       "LLL........DDs\n"
       "LLL........DDs\n"
       "LLL........DDs\n"
       "LLL........DDs\n"
       "LLDDDDDDDDDDDs\n"
       "LDDDDDDDDDDDDs\n"
       "ssssssssssssss\n"},
      {1, 2, "down",
       "LLLLLLLLLLLLLL\n"
       "LDDDDDDDDDDDDs\n"
       "LDDDDDDDDDDDLs\n"
       "LDD,,,,,,,,LLs\n"
       "LDD,,,,,,,,LLs\n"
       "LDD,,,,,,,,LLs\n"
       "LDD,,,,,,,,LLs\n"
       "LDD,,,,,,,,LLs\n"
       "LDD,,,,,,,,LLs\n"
       "LDLLLLLLLLLLLs\n"
       "LLLLLLLLLLLLLs\n"
       "ssssssssssssss\n"},
      {2, 1, "flat",
       "LLLLLLLLLLLLLLLL\n"
       "Lbbbbbbbbbbbbbbs\n"
       "Lbssssssssssssbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbs..........sbs\n"
       "Lbssssssssssssbs\n"
       "Lbbbbbbbbbbbbbbs\n"
       "ssssssssssssssss\n"},
  };
  // The message names the case, since every case maps the same kind of picture.
  for (const auto& c : cases)
    EXPECT_EQ(Draw(c, bs3D), c.map)
        << "Border " << int(c.border) << " BtnEdge " << int(c.edge) << " " << c.look;
}

// The rounded outline leaves the cell's first row and column, and the corners outside the
// curve, showing the background.
TEST(Pixels, RoundedLooks) {
  // No hidden case here: only the flat, highlighted and down looks of the rounded button are
  // checked.
  const LookCase cases[] = {
      {1, 1, "flat",
       "ssssssssssssss\n"
       "sbbbbbbbbbbbbs\n"
       "sbbbbsssssbbbs\n"
       "sbbss.....ssbs\n"
       "sbbs.......sbs\n"
       "sbs.........ss\n"
       "sbs.........ss\n"
       "sbs.........ss\n"
       "sbbs.......sbs\n"
       "sbbss.....ssbs\n"
       "sbbbbsssssbbbs\n"
       "ssssssssssssss\n"},
      {1, 1, "hi",
       "ssssssssssssss\n"
       "sbbbbbbbbbbbbs\n"
       "sbbbbLLLLLbbbs\n"
       "sbbLL.....LLbs\n"
       "sbbL.......Lbs\n"
       "sbL.........Ls\n"
       "sbL.........Ls\n"
       "sbL.........Ls\n"
       "sbbL.......Lbs\n"
       "sbbLL.....LLbs\n"
       "sbbbbLLLLLbbbs\n"
       "ssssssssssssss\n"},
      {1, 1, "down",
       "ssssssssssssss\n"
       "sbbbbbbbbbbbbs\n"
       "sbbbbDDDDDbbbs\n"
       "sbbDD,,,,,DDbs\n"
       "sbbD,,,,,,,Dbs\n"
       "sbD,,,,,,,,,Ds\n"
       "sbD,,,,,,,,,Ds\n"
       "sbD,,,,,,,,,Ds\n"
       "sbbD,,,,,,,Dbs\n"
       "sbbDD,,,,,DDbs\n"
       "sbbbbDDDDDbbbs\n"
       "ssssssssssssss\n"},
      {1, 2, "flat",
       "ssssssssssssss\n"
       "sbbbbbbbbbbbbs\n"
       "sbbbbsssssbbbs\n"
       "sbbsssssssssbs\n"
       "sbbss.....ssbs\n"
       "sbss.......sss\n"
       "sbss.......sss\n"
       "sbss.......sss\n"
       "sbbss.....ssbs\n"
       "sbbsssssssssbs\n"
       "sbbbbsssssbbbs\n"
       "ssssssssssssss\n"},
      {1, 2, "hi",
       "ssssssssssssss\n"
       "sbbbbbbbbbbbbs\n"
       "sbbbbLLLLLbbbs\n"
       "sbbLLLLLLLLLbs\n"
       "sbbLL.....LLbs\n"
       "sbLL.......LLs\n"
       "sbLL.......LLs\n"
       "sbLL.......LLs\n"
       "sbbLL.....LLbs\n"
       "sbbLLLLLLLLLbs\n"
       "sbbbbLLLLLbbbs\n"
       "ssssssssssssss\n"},
      {1, 2, "down",
       "ssssssssssssss\n"
       "sbbbbbbbbbbbbs\n"
       "sbbbbDDDDDbbbs\n"
       "sbbDDDDDDDDDbs\n"
       "sbbDD,,,,,DDbs\n"
       "sbDD,,,,,,,DDs\n"
       "sbDD,,,,,,,DDs\n"
       "sbDD,,,,,,,DDs\n"
       "sbbDD,,,,,DDbs\n"
       "sbbDDDDDDDDDbs\n"
       "sbbbbDDDDDbbbs\n"
       "ssssssssssssss\n"},
  };
  // The same Draw as above, with only the shape changed to rounded.
  for (const auto& c : cases)
    EXPECT_EQ(Draw(c, bsFlat), c.map)
        << "Border " << int(c.border) << " BtnEdge " << int(c.edge) << " " << c.look;
}

// A handler that leaves the brush clear and the pen 6 wide draws nothing itself, so the picture
// must be the same as without it, in both shapes and both edge widths.
TEST(Pixels, HandlerCanvasChangesLeaveThePictureAlone) {
  // Every pairing of shape and edge width is drawn twice, once without and once with the
  // canvas-changing handler.
  for (TBtnShape shape : {bs3D, bsFlat})
    for (Byte edge : {1, 2}) {
      std::string pictures[2];
      // messy 0 draws with no handler; messy 1 installs the one that leaves the brush clear and
      // the pen 6 wide.
      for (int messy = 0; messy < 2; ++messy) {
        ArrayBtnRig rig(60, 30);
        auto& btn = rig.btn;
        btn.SetBorder(1);
        btn.SetBtnSpacing(2);
        btn.SetBtnWidth(12);
        btn.SetBtnHeight(10);
        btn.SetColumns(3);
        btn.SetRows(1);
        btn.SetBtnShape(shape);
        btn.SetBtnEdge(edge);
        // Pressed before the first repaint, so the picture holds a down button too.
        btn.PressBtn(2);
        if (messy)
          btn.onBtnPaint = [&](TObject*, Byte, TBtnStatus) {
            btn.Canvas().SetBrushStyle(bsClear);
            btn.Canvas().SetPenWidth(6);
          };
        rig.host.Repaint(btn);
        // Button 1 highlighted, so a hot look is drawn after the handler has run.
        rig.MoveTo(1);
        rig.host.Repaint(btn);  // a second time, after the handler has run for the last cell
        // A full repaint forgets the hot button, so moving onto 1 again draws it highlighted once
        // more, this time with the canvas as the handler left it.
        rig.MoveTo(1);
        const auto& k = DefaultBtnColors;
        pictures[messy] =
            Map(rig.host.Pixels(), btn.ClientRect(),
                {{clBtnFace, 'b'}, {k.Face, '.'}, {k.Shadow, 's'}, {k.Light, 'L'}, {k.Dark, 'D'}});
      }
      // The clean picture is the reference: any drawing that takes on the handler's brush or pen
      // shows up as a difference here.
      EXPECT_EQ(pictures[1], pictures[0]) << "shape " << int(shape) << " edge " << int(edge);
    }
}
