// The property column: its pictograms, and the dialogs it opens inside its press.
#include "tests/demo/demo_fixture.h"

using namespace kiv;

class PropertyColumn : public DemoTest {
 protected:
  // A pixel of the property column, in the column's coordinates.
  TColor At(std::int32_t x, std::int32_t y) { return shot.Pixel(24 + x, 72 + y); }
  void TakeShot() { shot = backend.WindowImage(*Form1); }
  Bitmap shot;
};

TEST_F(PropertyColumn, CellsShowPenWidthsAndColourSwatches) {
  Run();
  TakeShot();
  // Cell 0: lines of widths 1, 2 and 3 at y 15, 25 and 35, from x 10 to x 59.
  for (std::int32_t x : {10, 35, 59}) {
    EXPECT_EQ(At(x, 15), clBlack);
    EXPECT_EQ(At(x, 25), clBlack);
    EXPECT_EQ(At(x, 26), clBlack);
    EXPECT_EQ(At(x, 34), clBlack);
    EXPECT_EQ(At(x, 36), clBlack);
  }
  EXPECT_NE(At(60, 15), clBlack);
  EXPECT_NE(At(9, 15), clBlack);
  EXPECT_NE(At(35, 14), clBlack);
  EXPECT_NE(At(35, 16), clBlack);
  // Cell 1: red, green and blue rectangles at x 11, 28 and 45, 15 wide, from y 58 to 81.
  const TColor fills[] = {clRed, clLime, clBlue};
  for (int i = 0; i < 3; ++i) {
    const std::int32_t x = 11 + 17 * i;
    EXPECT_EQ(At(x, 58), clBlack) << i;
    EXPECT_EQ(At(x + 14, 81), clBlack) << i;
    EXPECT_EQ(At(x + 7, 70), fills[i]) << i;
    EXPECT_NE(At(x + 15, 70), clBlack) << i;
    EXPECT_NE(At(x + 7, 82), clBlack) << i;
  }
}

TEST_F(PropertyColumn, HighlightRedrawsThePictogramOnTheHighlightedFace) {
  Run();
  const Bitmap before = backend.WindowImage(*Form1);
  MoveTo(*Form1, PropCell(1));
  Run();
  TakeShot();
  EXPECT_EQ(Form1->propbtn->HotBtn(), 1);
  EXPECT_EQ(At(11 + 7, 70), clRed);
  EXPECT_EQ(At(5, 50), 0x00FFFFFFu);  // the highlighted bevel's top-left
  EXPECT_NE(before.Pixel(24 + 5, 72 + 50), 0x00FFFFFFu);
}

TEST_F(PropertyColumn, PenWidthCellStaysPressedWhileTheDialogIsOpen) {
  OpenPenWidth();
  Check([] {
    EXPECT_TRUE(penwidthform->Visible());
    EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stDown);
    EXPECT_FALSE(Form1->Enabled());
    EXPECT_EQ(SelectedProp, 0);
  });
  ClickAt(*penwidthform, WidthRow(2));
  Run();
  EXPECT_EQ(PenWidth, 3);
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stFlat);
  EXPECT_TRUE(Form1->Enabled());

  // Reopening preselects row 2; cancelling keeps the width.
  OpenPenWidth();
  Check([] { EXPECT_EQ(penwidthform->penwidthBtn->GetBtnStatus(2), stDown); });
  ClickAt(*penwidthform, WidthCancel());
  Run();
  EXPECT_EQ(PenWidth, 3);
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stFlat);
}

TEST_F(PropertyColumn, EveryEndingOfTheDialogLetsTheCellUp) {
  OpenPenWidth();
  ClickAt(*penwidthform, WidthOk());
  OpenPenWidth();
  backend.CloseWindow(*penwidthform);
  OpenColor();
  ClickAt(*colorform, ColorCancel());
  OpenColor();
  backend.CloseWindow(*colorform);
  Run();
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stFlat);
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(1), stFlat);
  EXPECT_EQ(PenWidth, 0);
  EXPECT_EQ(PenColor, 0u);
  EXPECT_EQ(SelectedProp, 1);
}

TEST_F(PropertyColumn, ColourComesBackOnOkOnly) {
  OpenColor();
  ClickAt(*colorform, LevelRow(0, 19));
  ClickAt(*colorform, LevelRow(1, 9));
  ClickAt(*colorform, ColorCancel());
  Run();
  EXPECT_EQ(PenColor, 0u);
  OpenColor();
  ClickAt(*colorform, ColorOk());
  Run();
  EXPECT_EQ(PenColor, 0x0000B0FFu);
}
