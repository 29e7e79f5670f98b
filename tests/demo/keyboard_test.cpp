// The demonstration driven from the keyboard alone through the real event loop: with keyboard
// access on (SetDemoKeyboard) Tab reaches the grids after the window's own tab order, arrows
// move the focused cell, Space and Return press it and the dialogs open, end and give the
// focus back; with it off the same keys change no state and no pixel.
#include <string>
#include <vector>

#include "demo/startup.h"
#include "platform/ui/accessible.h"
#include "tests/demo/demo_fixture.h"

using namespace kiv;

namespace {

struct K {
  std::uint16_t key;
  TShiftState shift = 0;
};
constexpr K kTab{Key::Tab}, kBackTab{Key::Tab, ssShift}, kLeft{Key::Left}, kRight{Key::Right},
    kUp{Key::Up}, kDown{Key::Down}, kHome{Key::Home}, kEnd{Key::End}, kSpace{Key::Space},
    kEnter{Key::Return}, kEscape{Key::Escape};

std::vector<TColor> PixelsOf(const Bitmap& b) {
  std::vector<TColor> pixels;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) pixels.push_back(b.Pixel(x, y));
  return pixels;
}

// Keys in the main window, and where they leave its focus and the tools.
struct MainCase {
  const char* name;
  std::vector<K> keys;
  const char* focused;  // the grid that has the focus, when keyboard access is on
  Byte cell;            // its focused cell
  Byte tool;            // SelectedTool afterwards (7: none)
};
void PrintTo(const MainCase& c, std::ostream* os) { *os << c.name; }

// With keyboard access on from the start, the main window opens with the focus on the tools'
// first cell, the first control in its tab order.
const MainCase kMainCases[] = {
    {"OpensOnTheTools", {}, "mainbtn", 0, 7},
    {"TabReachesTheProperties", {kTab}, "propbtn", 0, 7},
    {"TabWrapsAround", {kTab, kTab}, "mainbtn", 0, 7},
    {"ShiftTabGoesBackwards", {kBackTab}, "propbtn", 0, 7},
    {"RightMovesAlongTheTools", {kRight, kRight}, "mainbtn", 2, 7},
    {"LeftStopsAtTheFirstTool", {kRight, kLeft, kLeft}, "mainbtn", 0, 7},
    {"RightStopsAtTheLastTool", {kEnd, kRight}, "mainbtn", 6, 7},
    {"UpAndDownStayInAOneRowGrid", {kRight, kDown, kUp}, "mainbtn", 1, 7},
    {"HomeGoesToTheFirstTool", {kEnd, kHome}, "mainbtn", 0, 7},
    {"DownMovesDownTheProperties", {kTab, kDown}, "propbtn", 1, 7},
    {"DownStopsAtTheLastProperty", {kTab, kDown, kDown}, "propbtn", 1, 7},
    {"UpStopsAtTheFirstProperty", {kTab, kDown, kUp, kUp}, "propbtn", 0, 7},
    {"TabKeepsEachGridsCell", {kRight, kTab, kDown, kTab}, "mainbtn", 1, 7},
    {"SpacePressesATool", {kRight, kRight, kSpace}, "mainbtn", 2, 2},
    {"ReturnPressesATool", {kEnd, kEnter}, "mainbtn", 6, 6},
    {"EscapeDoesNothing", {kRight, kEscape}, "mainbtn", 1, 7},
};

class KeyboardTest : public DemoTest {
 protected:
  void Keys(const std::vector<K>& keys) {
    for (const K& k : keys) backend.Key(k.key, k.shift);
  }
  AccessibleTree tree() const { return AccessibleTree(*app); }
  bool CellFocused(TKivArrayBtn& grid, std::int32_t n) const {
    const AccessibleRef ref{dynamic_cast<TForm*>(grid.Owner()), &grid, n};
    return (tree().Describe(ref).states & asFocused) != 0;
  }
};

class MainWindowKeys : public KeyboardTest,
                       public ::testing::WithParamInterface<std::tuple<MainCase, bool>> {};

}  // namespace

TEST_P(MainWindowKeys, MoveAndPressOnlyWithKeyboardAccess) {
  const auto& [c, on] = GetParam();
  SetDemoKeyboard(*app, on);
  std::vector<TColor> before;
  Check([&] {
    app->Flush();
    before = PixelsOf(Form1->ClientBitmap());
  });
  Keys(c.keys);
  Check([&] {
    app->Flush();
    if (!on) {
      EXPECT_EQ(PixelsOf(Form1->ClientBitmap()), before) << "a key changed a pixel";
    }
  });
  Run();
  if (!on) {
    EXPECT_EQ(Form1->FocusedControl(), nullptr);
    EXPECT_EQ(SelectedTool, 7);
    for (Byte n = 0; n < 7; ++n) EXPECT_EQ(Form1->mainbtn->GetBtnStatus(n), stFlat);
    EXPECT_FALSE(penwidthform->Visible());
    return;
  }
  ASSERT_NE(Form1->FocusedControl(), nullptr);
  EXPECT_EQ(Form1->FocusedControl()->Name(), c.focused);
  auto& grid = static_cast<TKivArrayBtn&>(*Form1->FocusedControl());
  EXPECT_EQ(grid.FocusBtn(), c.cell);
  EXPECT_EQ(SelectedTool, c.tool);
  for (Byte n = 0; n < 7; ++n)
    EXPECT_EQ(Form1->mainbtn->GetBtnStatus(n), n == c.tool ? stDown : stFlat) << int(n);
  // The accessibility focus is on that cell and on no other.
  for (auto* g : {Form1->mainbtn, Form1->propbtn})
    for (Byte n = 0; n < g->Rows() * g->Columns(); ++n)
      EXPECT_EQ(CellFocused(*g, n), g == &grid && n == c.cell) << g->Name() << " " << int(n);
}

INSTANTIATE_TEST_SUITE_P(Table, MainWindowKeys,
                         ::testing::Combine(::testing::ValuesIn(kMainCases), ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "_On" : "_Off");
                         });

namespace {

// The dialogs opened from the keyboard, ended from it: with keyboard access on, the dialogs'
// own keyboard endings are those of the dialog-ending tests, since the grids come after OK and
// cancel in tab order.
struct DialogCase {
  const char* name;
  bool colour;          // the colour mixer, else the pen-width dialog
  std::vector<K> keys;  // in the dialog
  TModalResult result;
  Byte width;    // PenWidth afterwards (it starts at 0)
  TColor color;  // PenColor afterwards
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

const DialogCase kDialogCases[] = {
    {"WidthEnterPressesOk", false, {kEnter}, mrOk, 0, 0},
    {"WidthTabEnterPressesCancel", false, {kTab, kEnter}, mrCancel, 0, 0},
    {"WidthEscapeDoesNothing", false, {kEscape, kTab, kEnter}, mrCancel, 0, 0},
    {"WidthChosenByArrowsAndSpace", false, {kTab, kTab, kDown, kDown, kSpace}, mrOk, 3, 0},
    {"WidthLastByEndAndReturn", false, {kBackTab, kEnd, kEnter}, mrOk, 6, 0},
    {"ColourEnterPressesOk", true, {kEnter}, mrOk, 0, 0},
    {"ColourTabEnterPressesCancel", true, {kTab, kEnter}, mrCancel, 0, 0},
    // OK, cancel, red, green, blue: red's last level, then on round to OK.
    {"ColourLevelThenOk",
     true,
     {kTab, kTab, kEnd, kSpace, kTab, kTab, kTab, kEnter},
     mrOk,
     0,
     0x000000FF},
    {"ColourGreenLevelThenCancel",
     true,
     {kTab, kTab, kTab, kDown, kDown, kSpace, kBackTab, kBackTab, kEnter},
     mrCancel,
     0,
     0},
};

class DialogKeys : public KeyboardTest, public ::testing::WithParamInterface<DialogCase> {};

}  // namespace

TEST_P(DialogKeys, OpenEndAndGiveTheFocusBack) {
  const DialogCase& c = GetParam();
  TForm& dialog = c.colour ? static_cast<TForm&>(*colorform) : *penwidthform;
  SetDemoKeyboard(*app, true);
  // The property cell by keys: Tab, and Down for the colour.
  Keys({kTab});
  if (c.colour) Keys({kDown});
  Keys({kSpace});
  Check([&] {
    EXPECT_TRUE(dialog.Visible());
    // The dialog's first control in tab order has its focus; the main window's cell has lost
    // the accessibility focus, which no window disabled holds.
    EXPECT_EQ(dialog.FocusedControl(),
              c.colour ? static_cast<TControl*>(colorform->BitBtn1) : penwidthform->BitBtn1);
    EXPECT_FALSE(CellFocused(*Form1->propbtn, c.colour ? 1 : 0));
  });
  Keys(c.keys);
  Run();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(dialog.ModalResult(), c.result);
  EXPECT_EQ(PenWidth, c.width);
  EXPECT_EQ(PenColor, c.color);
  EXPECT_TRUE(Form1->Enabled());
  // The focus is back where it was, for the keys and for assistive technologies.
  EXPECT_EQ(Form1->FocusedControl(), Form1->propbtn);
  EXPECT_EQ(Form1->propbtn->FocusBtn(), c.colour ? 1 : 0);
  EXPECT_TRUE(CellFocused(*Form1->propbtn, c.colour ? 1 : 0));
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stFlat);
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(1), stFlat);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogKeys, ::testing::ValuesIn(kDialogCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A dialog opens at its first control every time, whatever had its focus when it closed.
TEST_F(KeyboardTest, ADialogOpensAtItsFirstControlEveryTime) {
  SetDemoKeyboard(*app, true);
  Keys({kTab, kSpace, kTab, kTab, kDown, kSpace});  // width 2, by its cell
  Keys({kSpace, kEnter});                           // again: Enter is OK at once
  Run();
  EXPECT_EQ(penwidthform->ModalResult(), mrOk);
  EXPECT_EQ(PenWidth, 2);
  EXPECT_EQ(penwidthform->FocusedControl(), penwidthform->BitBtn1);
}

// Turned on and off while the program runs: off again, the focus is gone, the keys do nothing
// and the main window's pixels are those of before.
TEST_F(KeyboardTest, SwitchedOnAndOffWhileRunning) {
  std::vector<TColor> before;
  Check([&] {
    app->Flush();
    before = PixelsOf(Form1->ClientBitmap());
    SetDemoKeyboard(*app, true);
  });
  Keys({kTab, kRight});
  Check([&] {
    app->Flush();
    EXPECT_NE(PixelsOf(Form1->ClientBitmap()), before) << "no focus mark";
    EXPECT_EQ(Form1->mainbtn->FocusBtn(), 1);
    SetDemoKeyboard(*app, false);
    EXPECT_EQ(Form1->FocusedControl(), nullptr);
    EXPECT_FALSE(CellFocused(*Form1->mainbtn, 1));
    app->Flush();
    EXPECT_EQ(PixelsOf(Form1->ClientBitmap()), before);
  });
  Keys({kTab, kSpace, kEnter});
  Check([] { EXPECT_EQ(SelectedTool, 7); });
  Check([this] { SetDemoKeyboard(*app, true); });
  Keys({kTab, kSpace});  // the tools again, at the cell they had
  Run();
  EXPECT_EQ(SelectedTool, 1);
}

// What assistive technologies hear while the focus moves: the cell that loses it and the one
// that takes it, each once.
TEST_F(KeyboardTest, FocusMovesAreAnnouncedForBothCells) {
  struct Log : AccessibleListener {
    std::vector<std::string> lines;
    void CellChanged(TControl& c, std::int32_t cell) override {
      lines.push_back(c.Name() + " " + std::to_string(cell));
    }
    void CellsChanged(TControl&) override {}
    void TextChanged(TControl&) override {}
    void WindowShown(TForm&, bool) override {}
    void WindowActivated(TForm&, bool) override {}
    void FocusMoved(TForm&) override {}
  } log;
  SetDemoKeyboard(*app, true);
  Check([&] { app->SetAccessibility(&log); });
  Keys({kRight, kTab});
  Run();
  app->SetAccessibility(nullptr);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"mainbtn 0", "mainbtn 1", "mainbtn 1", "propbtn 0"}));
}

// A focused grid takes Return itself, before a default button of its window.
TEST_F(KeyboardTest, AFocusedGridTakesReturnBeforeTheDefaultButton) {
  penwidthform->BitBtn1->SetDefault(true);
  SetDemoKeyboard(*app, true);
  Keys({kTab, kSpace, kTab, kTab, kDown, kEnter});  // width 2 by its cell, not OK
  Run();
  EXPECT_EQ(penwidthform->ModalResult(), mrOk);
  EXPECT_EQ(PenWidth, 2);
}

// Handlers that take the pressed grid away during a key press: one hides it, one closes the
// main window. The focus goes on from the hidden grid to the next control; the closed window
// ends the program as by its close box.
TEST_F(KeyboardTest, AHandlerThatHidesTheGridOrClosesTheWindowDuringAKeyPress) {
  SetDemoKeyboard(*app, true);
  int changes = 0;
  Form1->mainbtn->onBtnChange = [&](TObject*, Byte, TBtnStatus, TMouseButton) {
    ++changes;
    Form1->mainbtn->SetVisible(false);
  };
  Keys({kRight, kSpace});
  Check([&] {
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Form1->mainbtn->FocusBtn(), 1);
    EXPECT_FALSE(CellFocused(*Form1->mainbtn, 1));
    EXPECT_EQ(Form1->FocusedControl(), Form1->propbtn);
  });
  Check([] {
    Form1->propbtn->onBtnChange = [](TObject*, Byte, TBtnStatus, TMouseButton) { Form1->Close(); };
  });
  Keys({kSpace, kTab});
  Run();
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(Form1->propbtn->GetBtnStatus(0), stDown);
}
