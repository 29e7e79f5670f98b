// The pen-width dialog: placement, preselection and every way a showing ends.
#include "tests/demo/demo_fixture.h"

using namespace kiv;

namespace {

enum class Ending { PressRow, Ok, Cancel, CloseBox };

struct Outcome {
  const char* name;
  Byte width_in;
  Ending ending;
  int row;  // the row pressed, for PressRow
  bool result;
  Byte width_out;
};

const Outcome kOutcomes[] = {
    {"PressUpRow0", 0, Ending::PressRow, 0, true, 1},
    {"PressUpRow5", 0, Ending::PressRow, 5, true, 6},
    {"PressRow0FromWidth4", 4, Ending::PressRow, 0, true, 1},
    {"OkWithRowPreselected", 1, Ending::Ok, 0, true, 1},
    {"OkWithWidth6", 6, Ending::Ok, 0, true, 6},
    {"OkWithNoRow", 0, Ending::Ok, 0, false, 0},
    {"OkWithWidth7", 7, Ending::Ok, 0, false, 7},
    {"OkWithWidth255", 255, Ending::Ok, 0, false, 255},
    {"CancelKeepsWidth", 3, Ending::Cancel, 0, false, 3},
    {"CloseBoxKeepsWidth", 3, Ending::CloseBox, 0, false, 3},
};

}  // namespace

class PenWidthDialog : public DemoTest {};

class PenWidthOutcome : public DemoTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(PenWidthOutcome, ReturnsAndWritesAsChosen) {
  const Outcome& o = GetParam();
  switch (o.ending) {
    case Ending::PressRow: ClickAt(*penwidthform, WidthRow(o.row)); break;
    case Ending::Ok: ClickAt(*penwidthform, WidthOk()); break;
    case Ending::Cancel: ClickAt(*penwidthform, WidthCancel()); break;
    case Ending::CloseBox: backend.CloseWindow(*penwidthform); break;
  }
  Byte width = o.width_in;
  EXPECT_EQ(SelectPenWidth(width), o.result);
  EXPECT_EQ(width, o.width_out);
  EXPECT_FALSE(penwidthform->Visible());
  // At most one row is down: the one pressed or preselected.
  int down = 0;
  for (Byte i = 0; i < 6; ++i) down += penwidthform->penwidthBtn->GetBtnStatus(i) == stDown;
  const bool row_down = o.ending == Ending::PressRow || (o.width_in >= 1 && o.width_in <= 6);
  EXPECT_EQ(down, row_down ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, PenWidthOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<Outcome>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(PenWidthDialog, PenWidthDialogPreselectsTheCurrentWidthAndClosesOnThePress) {
  Check([] {
    EXPECT_TRUE(penwidthform->Visible());
    for (Byte i = 0; i < 6; ++i)
      EXPECT_EQ(penwidthform->penwidthBtn->GetBtnStatus(i), i == 3 ? stDown : stFlat);
  });
  backend.Press(*penwidthform, WidthRow(0).X, WidthRow(0).Y);
  backend.Release(*penwidthform, WidthRow(0).X, WidthRow(0).Y);
  Byte width = 4;
  EXPECT_TRUE(SelectPenWidth(width));
  EXPECT_EQ(width, 1);
  EXPECT_EQ(backend.Pending(), 1u) << "the dialog closes on the press, before the release";
  EXPECT_EQ(penwidthform->penwidthBtn->GetBtnStatus(0), stDown);
  EXPECT_EQ(penwidthform->penwidthBtn->GetBtnStatus(3), stFlat);
}

TEST_F(PenWidthDialog, PressingTheRowThatIsDownKeepsTheDialogOpen) {
  ClickAt(*penwidthform, WidthRow(2));
  Check([] { EXPECT_TRUE(penwidthform->Visible()); });
  ClickAt(*penwidthform, WidthCancel());
  Byte width = 3;
  EXPECT_FALSE(SelectPenWidth(width));
  EXPECT_EQ(width, 3);
}

TEST_F(PenWidthDialog, PenWidthDialogIsPlacedBesideThePropertyColumn) {
  Run();
  Form1->SetLeft(100);
  Form1->SetTop(50);
  OpenPenWidth();
  Check([] {
    EXPECT_EQ(penwidthform->Left(), 100 + 104);
    EXPECT_EQ(penwidthform->Top(), 50 + 82);
  });
  ClickAt(*penwidthform, WidthCancel());
  Run();
  // The main window moved: the next showing follows it.
  Form1->SetLeft(300);
  OpenPenWidth();
  Check([] { EXPECT_EQ(penwidthform->Left(), 300 + 104); });
  ClickAt(*penwidthform, WidthCancel());
  Run();
}

// The window system reports the main window far off the 1280 x 1024 screen (another client's
// synthetic event can): the dialog placed beside it still opens on the screen, answers, and gives
// the main window back.
TEST_F(PenWidthDialog, PenWidthDialogOpensOnTheScreenBesideAMainWindowReportedOffIt) {
  Run();
  backend.MoveWindowTo(*Form1, 5000, 3000);
  OpenPenWidth();
  Check([] {
    EXPECT_TRUE(penwidthform->Visible());
    EXPECT_FALSE(Form1->Enabled());
    EXPECT_EQ(penwidthform->Left(), 1280 - penwidthform->ClientWidth());
    EXPECT_EQ(penwidthform->Top(), 1024 - penwidthform->ClientHeight());
  });
  ClickAt(*penwidthform, WidthCancel());
  Run();
  EXPECT_FALSE(penwidthform->Visible());
  EXPECT_TRUE(Form1->Enabled());
}

TEST_F(PenWidthDialog, EachRowShowsALineOfItsWidth) {
  Check([this] {
    const Bitmap shot = backend.WindowImage(*penwidthform);
    for (int n = 0; n < 6; ++n) {
      // Row n: a black line of width n+1 at y = 20+35n of the control, x 10 to 44.
      const std::int32_t y = 8 + 20 + 35 * n, x0 = 16 + 10, x1 = 16 + 44;
      int rows = 0;
      for (std::int32_t dy = -4; dy <= 4; ++dy) rows += shot.Pixel(x0 + 5, y + dy) == clBlack;
      EXPECT_EQ(rows, n + 1) << "row " << n;
      EXPECT_EQ(shot.Pixel(x0, y), clBlack);
      EXPECT_EQ(shot.Pixel(x1, y), clBlack);
      EXPECT_NE(shot.Pixel(x1 + 1, y), clBlack) << "the end point is not drawn";
      EXPECT_NE(shot.Pixel(x0 - 1, y), clBlack);
    }
  });
  ClickAt(*penwidthform, WidthCancel());
  Byte width = 0;
  SelectPenWidth(width);
}

namespace {

struct NoWidth {
  const char* name;
  Byte width_in;  // a "none" width
  int down_row;   // the row left down by the showing before
  friend void PrintTo(const NoWidth& c, std::ostream* os) { *os << c.name; }
};

const NoWidth kNoWidths[] = {
    {"Zero", 0, 2},
    {"Seven", 7, 0},
    {"TwoHundredFiftyFive", 255, 5},
};

}  // namespace

class PenWidthNone : public DemoTest, public ::testing::WithParamInterface<NoWidth> {};

TEST_P(PenWidthNone, LetsUpTheRowThatIsDown) {
  const NoWidth& c = GetParam();
  TKivArrayBtn& rows = *penwidthform->penwidthBtn;
  ClickAt(*penwidthform, WidthRow(c.down_row));
  Byte width = 0;
  ASSERT_TRUE(SelectPenWidth(width));
  ASSERT_EQ(rows.GetBtnStatus(Byte(c.down_row)), stDown);

  Check([&] {
    const Bitmap shot = backend.WindowImage(*penwidthform);
    for (Byte n = 0; n < 6; ++n) {
      EXPECT_EQ(rows.GetBtnStatus(n), stFlat) << "row " << int(n);
      // Shown up: the left edge in the up colour (the light one for the row under the resting
      // pointer, which is hot), not in the pressed one.
      const TRect r = rows.GetBtnRect(n);
      const TColor up = n == rows.HotBtn() ? rows.Colors().Light : rows.Colors().Shadow;
      EXPECT_EQ(shot.Pixel(rows.Left() + r.Left, rows.Top() + r.Top + 5), up) << "row " << int(n);
    }
    EXPECT_EQ(PenWidthChoice, 10);
  });
  ClickAt(*penwidthform, WidthOk());
  width = c.width_in;
  EXPECT_FALSE(SelectPenWidth(width));
  EXPECT_EQ(width, c.width_in);
  EXPECT_EQ(penwidthform->ModalResult(), mrOk);
}

INSTANTIATE_TEST_SUITE_P(Widths, PenWidthNone, ::testing::ValuesIn(kNoWidths),
                         [](const ::testing::TestParamInfo<NoWidth>& p) {
                           return std::string(p.param.name);
                         });
