// Both dialogs opened from the property column and driven as a user would: presses on their
// cells with the right and middle mouse buttons (which press like the left one), and the
// keyboard. Neither dialog has a default or cancel button: Enter clicks the focused button (OK
// when the dialog opens, "cancel" after one Tab), Escape does nothing and Alt+F4 closes the
// window as its close box does.
#include <vector>

#include "tests/demo/demo_fixture.h"

using namespace kiv;

namespace {

enum class Dialog { PenWidth, Colour };

struct Step {
  enum Kind { Cell, Enter, Tab, Escape, AltF4, StillOpen } kind;
  TMouseButton button = mbLeft;  // Cell: a click on a cell with this mouse button
  int channel = 0;               // Cell of the colour mixer: the column
  int row = 0;                   // Cell: the row
};

Step Right(int row, int channel = 0) { return {Step::Cell, mbRight, channel, row}; }
Step Middle(int row, int channel = 0) { return {Step::Cell, mbMiddle, channel, row}; }
constexpr Step kEnter{Step::Enter}, kTab{Step::Tab}, kEscape{Step::Escape}, kAltF4{Step::AltF4},
    kStillOpen{Step::StillOpen};

struct Scenario {
  const char* name;
  Dialog dialog;
  Byte width_in;  // PenWidth before the showing (the pen-width dialog preselects it)
  std::vector<Step> steps;
  TModalResult modal_result;
  Byte width_out;    // PenWidth afterwards
  TColor color_out;  // PenColor afterwards
  friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }
};

const Scenario kScenarios[] = {
    {"WidthRightPress", Dialog::PenWidth, 3, {Right(4)}, mrOk, 5, 0},
    {"WidthMiddlePress", Dialog::PenWidth, 3, {Middle(0)}, mrOk, 1, 0},
    {"WidthRightPressOnTheDownRow",
     Dialog::PenWidth,
     3,
     {Right(2), kStillOpen, kAltF4},
     mrCancel,
     3,
     0},
    {"WidthEnter", Dialog::PenWidth, 3, {kEnter}, mrOk, 3, 0},
    {"WidthEnterWithNoWidth", Dialog::PenWidth, 0, {kEnter}, mrOk, 0, 0},
    {"WidthTabEnter", Dialog::PenWidth, 0, {kTab, kEnter}, mrCancel, 0, 0},
    {"WidthEscape", Dialog::PenWidth, 3, {kEscape, kStillOpen, kTab, kEnter}, mrCancel, 3, 0},
    {"WidthAltF4", Dialog::PenWidth, 3, {kAltF4}, mrCancel, 3, 0},
    {"ColourRightAndMiddlePresses",
     Dialog::Colour,
     0,
     {Right(19, 0), Middle(9, 1), kEnter},
     mrOk,
     0,
     0x0000B0FF},
    {"ColourMiddlePress", Dialog::Colour, 0, {Middle(3, 2), kEnter}, mrOk, 0, 0x00600000},
    {"ColourEnter", Dialog::Colour, 0, {kEnter}, mrOk, 0, 0x00000000},
    {"ColourTabEnter", Dialog::Colour, 0, {Right(19, 0), kTab, kEnter}, mrCancel, 0, 0},
    {"ColourEscape",
     Dialog::Colour,
     0,
     {Right(19, 0), kEscape, kStillOpen, kEnter},
     mrOk,
     0,
     0x000000FF},
    {"ColourAltF4", Dialog::Colour, 0, {Right(19, 0), kAltF4}, mrCancel, 0, 0},
};

}  // namespace

class DialogEnding : public DemoTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(DialogEnding, EndsAsTheUserAsked) {
  const Scenario& s = GetParam();
  TForm& dialog = s.dialog == Dialog::PenWidth ? static_cast<TForm&>(*penwidthform) : *colorform;
  PenWidth = s.width_in;
  s.dialog == Dialog::PenWidth ? OpenPenWidth() : OpenColor();
  for (const Step& step : s.steps) {
    switch (step.kind) {
      case Step::Cell:
        ClickAt(
            dialog,
            s.dialog == Dialog::PenWidth ? WidthRow(step.row) : LevelRow(step.channel, step.row),
            step.button);
        break;
      // Keys go to the focused window, the dialog that was shown last.
      case Step::Enter: backend.Key(Key::Return); break;
      case Step::Tab: backend.Key(Key::Tab); break;
      case Step::Escape: backend.Key(Key::Escape); break;
      case Step::AltF4: backend.Key(Key::F4, ssAlt); break;
      case Step::StillOpen:
        Check([&dialog] {
          EXPECT_TRUE(dialog.Visible());
          EXPECT_EQ(dialog.ModalResult(), mrNone);
        });
        break;
    }
  }
  Run();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(dialog.ModalResult(), s.modal_result);
  EXPECT_EQ(PenWidth, s.width_out);
  EXPECT_EQ(PenColor, s.color_out);
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stFlat);
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(1), stFlat);
  EXPECT_TRUE(Form1->Enabled());
  EXPECT_FALSE(app->Terminated());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DialogEnding, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& p) {
                           return std::string(p.param.name);
                         });
