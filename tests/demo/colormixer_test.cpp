// The colour mixer: the live preview, commits on press, state kept between showings.
#include "tests/demo/demo_fixture.h"

using namespace kiv;

// Fixture for the colour dialog: channel is the column index that Column maps (0 red, 1 green, 2
// blue) and row a level cell. Press clicks a cell's centre, Hover only moves the pointer there,
// and Choose runs SelectColor, whose loop takes the input and checks scripted before the call.
class ColorMixer : public DemoTest {
 protected:
  void Press(int channel, int row) { ClickAt(*colorform, LevelRow(channel, row)); }
  void Hover(int channel, int row) { MoveTo(*colorform, LevelRow(channel, row)); }
  // The colour inside the preview box's frame, as presented.
  TColor Preview() { return backend.WindowImage(*colorform).Pixel(112 + 44, 176 + 28); }
  bool Choose(TColor& color) { return SelectColor(color); }
};

TEST_F(ColorMixer, FirstShowingIsBlackAndOkHandsBackBlack) {
  // Queued, so it runs once the dialog is showing inside SelectColor's loop, not now; every row of
  // all three columns starts flat.
  Check([this] {
    EXPECT_EQ(Preview(), clBlack);
    EXPECT_EQ(backend.WindowImage(*colorform).Pixel(112, 176), clBlack);  // the frame
    for (auto* column : {colorform->redbtn, colorform->greenbtn, colorform->bluebtn})
      for (Byte row = 0; row < 20; ++row) EXPECT_EQ(column->GetBtnStatus(row), stFlat);
  });
  ClickAt(*colorform, ColorOk());
  // A non-zero start shows that OK overwrites the caller's colour.
  TColor color = 0x00123456;
  EXPECT_TRUE(Choose(color));
  EXPECT_EQ(color, 0x00000000u);
}

TEST_F(ColorMixer, PressesCommitLevelsAndOkHandsBackTheMix) {
  // Red row 19 and green row 9; the Cancel test below expects the same mix after these presses
  // survive into a later showing.
  Press(0, 19);
  Press(1, 9);
  ClickAt(*colorform, ColorOk());
  TColor color = 0;
  EXPECT_TRUE(Choose(color));
  EXPECT_EQ(color, 0x0000B0FFu);
  EXPECT_EQ(MixedColor, 0x0000B0FFu);
}

TEST_F(ColorMixer, HoverPreviewsAndLeavingTheColumnRestoresTheCommittedMix) {
  Press(0, 19);
  // Hovering changes only PreviewColor and the drawn box; MixedColor still holds the committed red
  // press alone.
  Hover(2, 3);
  Check([this] {
    EXPECT_EQ(PreviewColor, 0x006000FFu);
    EXPECT_EQ(Preview(), 0x006000FFu);
    EXPECT_EQ(MixedColor, 0x000000FFu);
  });
  // Five pixels right of the blue column, the rightmost, the pointer is over no column, so the
  // preview falls back to the committed mix.
  MoveTo(*colorform, {Column(2).Left() + Column(2).Width() + 5, LevelRow(2, 3).Y});  // off them
  Check([this] {
    EXPECT_EQ(PreviewColor, 0x000000FFu);
    EXPECT_EQ(Preview(), 0x000000FFu);
  });
  ClickAt(*colorform, ColorCancel());
  TColor color = 0x00ABCDEF;
  EXPECT_FALSE(Choose(color));
  EXPECT_EQ(color, 0x00ABCDEFu);
}

TEST_F(ColorMixer, MovingOntoTheGapBetweenRowsKeepsThePreview) {
  Hover(1, 5);
  // The 2-pixel gap below row 5.
  MoveTo(*colorform, {LevelRow(1, 5).X, Column(1).Top() + Column(1).GetBtnRect(5).Bottom});
  Check([] {
    EXPECT_EQ(PreviewColor, 0x00008000u);
    EXPECT_EQ(colorform->greenbtn->HotBtn(), NoBtn);
  });
  ClickAt(*colorform, ColorCancel());
  TColor color = 0;
  // The result is not checked: the dialog only has to close so that TearDown finds every queued
  // check run.
  Choose(color);
}

TEST_F(ColorMixer, PressingAnotherRowOfAColumnReplacesOnlyThatChannel) {
  Press(0, 19);
  Press(2, 3);
  // Same column: row 5 replaces row 19, and the other channels keep their levels.
  Press(0, 5);  // releases red row 19
  Press(0, 5);  // already down: nothing
  Check([] {
    EXPECT_EQ(colorform->redbtn->GetBtnStatus(19), stFlat);
    EXPECT_EQ(colorform->redbtn->GetBtnStatus(5), stDown);
    EXPECT_EQ(ChannelLevel, (std::array<Byte, 3>{5, 0, 3}));
  });
  ClickAt(*colorform, ColorOk());
  TColor color = 0;
  EXPECT_TRUE(Choose(color));
  EXPECT_EQ(color, MixLevels(5, 0, 3));
}

TEST_F(ColorMixer, CancelKeepsTheCallersColourButNotThePresses) {
  Press(0, 19);
  Press(1, 9);
  ClickAt(*colorform, ColorCancel());
  TColor color = 0x00ABCDEF;
  EXPECT_FALSE(Choose(color));
  EXPECT_EQ(color, 0x00ABCDEFu);

  // The next showing opens as the last one was left, whatever colour is passed in.
  Check([] {
    EXPECT_EQ(colorform->redbtn->GetBtnStatus(19), stDown);
    EXPECT_EQ(colorform->greenbtn->GetBtnStatus(9), stDown);
  });
  // A close-box ending also returns false and keeps the presses; after that, OK hands back the
  // same mix as the earlier test.
  backend.CloseWindow(*colorform);
  EXPECT_FALSE(Choose(color));
  ClickAt(*colorform, ColorOk());
  EXPECT_TRUE(Choose(color));
  EXPECT_EQ(color, 0x0000B0FFu);
}

TEST_F(ColorMixer, IsPlacedBesideThePropertyColumn) {
  Run();
  Form1->SetLeft(100);
  Form1->SetTop(50);
  // The expected position follows the main window moved to (100, 50) just before.
  OpenColor();
  Check([] {
    EXPECT_EQ(colorform->Left(), 214);
    EXPECT_EQ(colorform->Top(), 162);
  });
  ClickAt(*colorform, ColorCancel());
  Run();
}

TEST_F(ColorMixer, ColumnHandlersRefuseOtherSenders) {
  TObject stranger;
  // The handlers cast their sender to a concrete type, so a plain TObject makes the reference cast
  // throw bad_cast.
  EXPECT_THROW(colorform->redbtnBtnPaint(&stranger, 0, stFlat), std::bad_cast);
  EXPECT_THROW(colorform->redbtnBtnChange(&stranger, 0, stDown, mbLeft), std::bad_cast);
}
