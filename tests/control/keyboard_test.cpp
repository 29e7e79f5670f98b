// Keyboard access to the cells (TabStop): which cell the keys focus, what Space and Return
// press by mode and group, what handlers may do meanwhile, and the focus mark's pixels. The
// window's part (focus, tab order, Enter) is tested with the demonstration in tests/demo.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/array_btn_fixture.h"

using namespace kiv;

namespace {

// A 3 x 4 grid (cells 0 to 11, row by row) that has the focus.
struct FocusedRig : ArrayBtnRig {
  FocusedRig() {
    btn.SetColumns(4);
    btn.SetRows(3);
    btn.SetTabStop(true);
    host.Repaint(btn);
    btn.FocusChanged(true);
    log.Clear();
  }
  void Keys(const std::vector<std::uint16_t>& keys) {
    for (std::uint16_t k : keys) btn.KeyDown(k, 0);
  }
};

struct MoveCase {
  const char* name;
  Byte from;
  std::vector<std::uint16_t> keys;
  Byte to;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

const MoveCase kMoves[] = {
    {"RightAlongTheRow", 0, {Key::Right, Key::Right}, 2},
    {"RightStopsAtTheRowsEnd", 2, {Key::Right, Key::Right, Key::Right}, 3},
    {"LeftStopsAtTheRowsStart", 5, {Key::Left, Key::Left}, 4},
    {"DownAlongTheColumn", 1, {Key::Down}, 5},
    {"DownStopsAtTheLastRow", 1, {Key::Down, Key::Down, Key::Down}, 9},
    {"UpStopsAtTheFirstRow", 10, {Key::Up, Key::Up, Key::Up}, 2},
    {"HomeGoesToTheFirstCell", 10, {Key::Home}, 0},
    {"EndGoesToTheLastCell", 1, {Key::End}, 11},
    {"OtherKeysMoveNothing", 6, {Key::Tab, Key::Escape, Key::F4}, 6},
};

class KeyMoves : public ::testing::TestWithParam<MoveCase> {};

}  // namespace

TEST_P(KeyMoves, MoveTheFocusedCellWithinTheGrid) {
  const MoveCase& c = GetParam();
  FocusedRig rig;
  for (Byte i = 0; i < c.from % 4; ++i) rig.btn.KeyDown(Key::Right, 0);
  for (Byte i = 0; i < c.from / 4; ++i) rig.btn.KeyDown(Key::Down, 0);
  ASSERT_EQ(rig.btn.FocusBtn(), c.from);
  rig.Keys(c.keys);
  EXPECT_EQ(rig.btn.FocusBtn(), c.to);
  // Moving presses nothing and raises nothing.
  for (Byte n = 0; n < 12; ++n) EXPECT_EQ(rig.btn.GetBtnStatus(n), stFlat) << int(n);
  EXPECT_EQ(rig.Take().find("change"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

// Space or Return on the focused cell, once or twice, by mode: what is raised and what stays.
struct PressCase {
  const char* name;
  TBtnMode mode;
  std::uint16_t key;
  int presses;
  const char* events;
  TBtnStatus after;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

const PressCase kPresses[] = {
    {"PushSpacePressesAndReleases", bmPush, Key::Space, 1,
     "change 1 stDown mbLeft | change 1 stFlat mbLeft", stFlat},
    {"PushReturnTwice", bmPush, Key::Return, 2,
     "change 1 stDown mbLeft | change 1 stFlat mbLeft | change 1 stDown mbLeft | "
     "change 1 stFlat mbLeft",
     stFlat},
    {"LatchStaysDown", bmLatch, Key::Space, 1, "change 1 stDown mbLeft", stDown},
    {"LatchPressedAgainDoesNothing", bmLatch, Key::Space, 2, "change 1 stDown mbLeft", stDown},
    {"ToggleGoesDown", bmToggle, Key::Space, 1, "change 1 stDown mbLeft", stDown},
    {"ToggleGoesDownThenUp", bmToggle, Key::Return, 2,
     "change 1 stDown mbLeft | change 1 stFlat mbLeft", stFlat},
};

class KeyPresses : public ::testing::TestWithParam<PressCase> {};

}  // namespace

TEST_P(KeyPresses, DoWhatALeftClickDoes) {
  const PressCase& c = GetParam();
  // The same by the mouse, for comparison.
  ArrayBtnRig mouse;
  mouse.btn.SetBtnMode(1, c.mode);
  for (int i = 0; i < c.presses; ++i) mouse.Click(1);
  const std::string by_mouse = [&] {
    std::string s;
    for (const auto& l : mouse.log.lines)
      if (l.starts_with("change")) s += (s.empty() ? "" : " | ") + l;
    return s;
  }();

  FocusedRig rig;
  rig.btn.SetBtnMode(1, c.mode);
  rig.Keys({Key::Right});
  rig.log.Clear();
  for (int i = 0; i < c.presses; ++i) rig.btn.KeyDown(c.key, 0);
  std::string by_key;
  for (const auto& l : rig.log.lines)
    if (l.starts_with("change")) by_key += (by_key.empty() ? "" : " | ") + l;
  EXPECT_EQ(by_key, c.events);
  EXPECT_EQ(by_key, by_mouse);
  EXPECT_EQ(rig.btn.GetBtnStatus(1), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyPresses, ::testing::ValuesIn(kPresses),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Keyboard, APressLetsUpTheOthersOfItsGroupOnly) {
  FocusedRig rig;
  for (Byte n : {0, 1, 2}) rig.btn.SetBtnGroup(n, 1);
  rig.btn.PressBtn(0);
  rig.btn.PressBtn(5);  // group 0
  rig.Keys({Key::Right, Key::Space});
  EXPECT_EQ(rig.btn.GetBtnStatus(0), stFlat);
  EXPECT_EQ(rig.btn.GetBtnStatus(1), stDown);
  EXPECT_EQ(rig.btn.GetBtnStatus(5), stDown);
  rig.Keys({Key::Right, Key::Return});
  EXPECT_EQ(rig.btn.GetBtnStatus(1), stFlat);
  EXPECT_EQ(rig.btn.GetBtnStatus(2), stDown);
}

TEST(Keyboard, WithoutTabStopOrFocusKeysDoNothing) {
  ArrayBtnRig rig;
  rig.btn.SetBtnMode(0, bmPush);
  EXPECT_FALSE(rig.btn.CanFocus());
  for (std::uint16_t k : {Key::Right, Key::Down, Key::End, Key::Space, Key::Return})
    rig.btn.KeyDown(k, 0);
  EXPECT_EQ(rig.btn.FocusBtn(), NoBtn);
  EXPECT_EQ(rig.btn.AccessibleFocusCell(), -1);
  EXPECT_EQ(rig.Take(), "");

  // Focusable but not focused: still nothing.
  rig.btn.SetTabStop(true);
  EXPECT_TRUE(rig.btn.CanFocus());
  for (std::uint16_t k : {Key::Right, Key::Space}) rig.btn.KeyDown(k, 0);
  EXPECT_EQ(rig.Take(), "");
  // Alt or Ctrl with a key leaves it to the window.
  rig.btn.FocusChanged(true);
  rig.log.Clear();
  rig.btn.KeyDown(Key::Space, ssAlt);
  rig.btn.KeyDown(Key::Right, ssCtrl);
  EXPECT_EQ(rig.Take(), "");
  EXPECT_EQ(rig.btn.FocusBtn(), 0);
}

// The handler of the press re-grids: the release that push mode asks for names no cell of the
// new grid, and the focus starts again from the first cell.
TEST(Keyboard, AHandlerThatRegridsDuringAKeyPress) {
  FocusedRig rig;
  rig.btn.SetBtnMode(6, bmPush);
  rig.btn.onBtnChange = [&rig](TObject*, Byte n, TBtnStatus s, TMouseButton) {
    rig.log.Add("change " + std::to_string(n) + " " + StatusName(s));
    if (s == stDown) rig.btn.SetColumns(2);  // 3 x 2: cell 6 is gone
  };
  rig.Keys({Key::Down, Key::Right, Key::Right, Key::Space});
  std::string changes;
  for (const auto& l : rig.log.lines)
    if (l.starts_with("change")) changes += l + ";";
  EXPECT_EQ(changes, "change 6 stDown;");
  EXPECT_EQ(rig.btn.FocusBtn(), 0);
  for (Byte n = 0; n < 6; ++n) EXPECT_EQ(rig.btn.GetBtnStatus(n), stFlat);
  EXPECT_EQ(rig.btn.GetBtnStatus(6), stHidden);
  rig.Keys({Key::End});
  EXPECT_EQ(rig.btn.FocusBtn(), 5);
}

// The paint handler of the old cell re-grids while the focus moves: the focus stays in the new
// grid, and nothing draws or names the cell it was going to.
TEST(Keyboard, APaintHandlerThatRegridsWhileTheFocusMoves) {
  FocusedRig rig;
  bool once = true;
  rig.btn.onBtnPaint = [&](TObject*, Byte n, TBtnStatus s) {
    rig.log.Add("paint " + std::to_string(n) + " " + StatusName(s));
    if (once && n == 0) {
      once = false;
      rig.btn.SetRows(1);
    }
  };
  rig.Keys({Key::Down});  // 0 -> 4, but drawing 0 makes a 1 x 4 grid
  EXPECT_EQ(rig.btn.FocusBtn(), 0);
  EXPECT_EQ(rig.log.Text().find("paint 4"), std::string::npos);
}

// A handler that throws: the error passes out of the key, the cell is down as by the mouse, and
// the control goes on taking keys.
TEST(Keyboard, AThrowingHandlerLeavesTheControlUsable) {
  FocusedRig rig;
  rig.btn.SetBtnMode(1, bmPush);
  rig.btn.onBtnChange = [](TObject*, Byte, TBtnStatus s, TMouseButton) {
    if (s == stDown) throw std::runtime_error("handler failed");
  };
  rig.Keys({Key::Right});
  EXPECT_THROW(rig.btn.KeyDown(Key::Space, 0), std::runtime_error);
  EXPECT_EQ(rig.btn.GetBtnStatus(1), stDown);
  rig.btn.onBtnChange = nullptr;
  rig.Keys({Key::Right, Key::Space});
  EXPECT_EQ(rig.btn.FocusBtn(), 2);
  EXPECT_EQ(rig.btn.GetBtnStatus(2), stDown);
}

TEST(Keyboard, FocusIsKeptWhileAwayAndDroppedWithTabStop) {
  FocusedRig rig;
  rig.Keys({Key::End});
  rig.btn.FocusChanged(false);
  EXPECT_EQ(rig.btn.AccessibleFocusCell(), -1);
  rig.btn.FocusChanged(true);
  EXPECT_EQ(rig.btn.AccessibleFocusCell(), 11);
  rig.btn.SetTabStop(false);
  EXPECT_FALSE(rig.btn.Focused());
  EXPECT_FALSE(rig.btn.CanFocus());
}

// ---- The focus mark -------------------------------------------------------------------------

namespace {

// One 12 x 10 button, 3D, edge 1, no border, drawn whole, with the given keyboard state.
std::string DrawOne(bool tab_stop, bool focused, TBtnStatus look = stFlat) {
  ArrayBtnRig rig(12, 10);
  auto& btn = rig.btn;
  btn.onBtnPaint = nullptr;
  btn.SetBorder(0);
  btn.SetBtnSpacing(0);
  btn.SetBtnWidth(12);
  btn.SetBtnHeight(10);
  btn.SetRows(1);
  btn.SetColumns(1);
  btn.SetTabStop(tab_stop);
  if (focused) btn.FocusChanged(true);
  rig.host.Repaint(btn);
  if (look == stDown) btn.PressBtn(0);
  const auto& k = DefaultBtnColors;
  return Map(rig.host.Pixels(), btn.ClientRect(),
             {{k.Face, '.'},
              {k.DownFace, ','},
              {k.Shadow, 's'},
              {k.Light, 'L'},
              {k.Dark, 'D'},
              {clBlack, '#'}});
}

}  // namespace

TEST(FocusMark, IsADottedFrameInsideTheFaceOfTheFocusedCellOnly) {
  EXPECT_EQ(DrawOne(true, true),
            "ssssssssssss\n"
            "s..........s\n"
            "s..........s\n"
            "s..#.#.#...s\n"
            "s.......#..s\n"
            "s..#.......s\n"
            "s...#.#.#..s\n"
            "s..........s\n"
            "s..........s\n"
            "ssssssssssss\n");
  // It stays through a press, over the down face.
  EXPECT_EQ(DrawOne(true, true, stDown),
            "DDDDDDDDDDDD\n"
            "D,,,,,,,,,,L\n"
            "D,,,,,,,,,,L\n"
            "D,,#,#,#,,,L\n"
            "D,,,,,,,#,,L\n"
            "D,,#,,,,,,,L\n"
            "D,,,#,#,#,,L\n"
            "D,,,,,,,,,,L\n"
            "D,,,,,,,,,,L\n"
            "LLLLLLLLLLLL\n");
}

TEST(FocusMark, ChangesNoPixelWithoutTheFocus) {
  const std::string plain = DrawOne(false, false);
  EXPECT_EQ(plain.find('#'), std::string::npos);
  EXPECT_EQ(DrawOne(true, false), plain);
  EXPECT_EQ(DrawOne(false, true), plain);  // a window focusing it by mistake draws nothing
}
