// Handlers that re-enter the control: they rewrite or empty their own event slot while they run,
// or change the grid from inside onBtnPaint. Whatever they do, the running handler stays alive,
// and no event or drawing ever names a button outside the grid that is current at that moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/array_btn_fixture.h"
#include "tests/support/self_rewriting_handler.h"

using namespace kiv;

namespace {

// ---- A handler rewriting its own slot --------------------------------------------------------

enum class SlotAct { Replace, Empty, Regrid };

// One event of the control: how to put the handler into its slot, and how to raise it once.
struct EventCase {
  const char* name;
  void (*install)(ArrayBtnRig& rig, SlotAct act);
  void (*raise)(ArrayBtnRig& rig);
  bool (*assigned)(const TKivArrayBtn& btn);
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

template <class Slot> void Install(ArrayBtnRig& rig, Slot& slot, SlotAct act) {
  switch (act) {
    case SlotAct::Replace:
      return InstallSelfRewriting(slot, rig.log, ReplaceWithLogger(slot, rig.log));
    case SlotAct::Empty: return InstallSelfRewriting(slot, rig.log, Empty(slot));
    case SlotAct::Regrid:
      return InstallSelfRewriting(slot, rig.log, [&btn = rig.btn] { btn.SetColumns(3); });
  }
}

const EventCase kEvents[] = {
    {"onBtnChangeAtPress",
     [](ArrayBtnRig& rig, SlotAct act) { Install(rig, rig.btn.onBtnChange, act); },
     [](ArrayBtnRig& rig) {
       rig.btn.ReleaseBtn(1);  // up again, so that each raise is a press
       rig.MoveTo(1);
       rig.btn.MouseDown(mbLeft, 0, 0, 0);
     },
     [](const TKivArrayBtn& btn) { return bool(btn.onBtnChange); }},
    {"onBtnChangeAtRelease",
     [](ArrayBtnRig& rig, SlotAct act) {
       rig.btn.SetBtnMode(1, bmPush);
       rig.MoveTo(1);
       rig.btn.MouseDown(mbLeft, 0, 0, 0);  // armed: every mouse-up now raises
       Install(rig, rig.btn.onBtnChange, act);
     },
     [](ArrayBtnRig& rig) { rig.btn.MouseUp(mbLeft, 0, 0, 0); },
     [](const TKivArrayBtn& btn) { return bool(btn.onBtnChange); }},
    {"onBtnPaint", [](ArrayBtnRig& rig, SlotAct act) { Install(rig, rig.btn.onBtnPaint, act); },
     [](ArrayBtnRig& rig) {
       // One drawn button a raise: down if it is up, else up.
       if (rig.btn.GetBtnStatus(0) == stDown)
         rig.btn.ReleaseBtn(0);
       else
         rig.btn.PressBtn(0);
     },
     [](const TKivArrayBtn& btn) { return bool(btn.onBtnPaint); }},
    {"OnEnter", [](ArrayBtnRig& rig, SlotAct act) { Install(rig, rig.btn.OnEnter, act); },
     [](ArrayBtnRig& rig) { rig.btn.MouseEnter(); },
     [](const TKivArrayBtn& btn) { return bool(btn.OnEnter); }},
    {"OnLeave", [](ArrayBtnRig& rig, SlotAct act) { Install(rig, rig.btn.OnLeave, act); },
     [](ArrayBtnRig& rig) { rig.btn.MouseLeave(); },
     [](const TKivArrayBtn& btn) { return bool(btn.OnLeave); }},
};

class SlotRewrite : public ::testing::TestWithParam<EventCase> {
 protected:
  // Raises the event with the self-rewriting handler installed and returns the lines that the
  // handlers wrote.
  std::vector<std::string> Raise(SlotAct act, int times) {
    GetParam().install(rig, act);
    rig.log.Clear();
    for (int i = 0; i < times; ++i) GetParam().raise(rig);
    return rig.log.Only({kRunningHandler, "new handler"});
  }
  ArrayBtnRig rig;
};

TEST_P(SlotRewrite, ReplacedSlotRunsTheNewHandlerNextTime) {
  EXPECT_EQ(Raise(SlotAct::Replace, 2), (std::vector<std::string>{kRunningHandler, "new handler"}));
}

TEST_P(SlotRewrite, EmptiedSlotRaisesNothingNextTime) {
  EXPECT_EQ(Raise(SlotAct::Empty, 2), (std::vector<std::string>{kRunningHandler}));
  EXPECT_FALSE(GetParam().assigned(rig.btn));
}

// A new grid also disarms the push button, so the release raises only once here.
TEST_P(SlotRewrite, RegridLeavesTheHandlerInItsSlot) {
  EXPECT_EQ(Raise(SlotAct::Regrid, 1), (std::vector<std::string>{kRunningHandler}));
  EXPECT_EQ(rig.btn.Columns(), 3);
  EXPECT_TRUE(GetParam().assigned(rig.btn));
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, SlotRewrite, ::testing::ValuesIn(kEvents),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- onBtnPaint changing the grid ------------------------------------------------------------

// The default 2 x 2 grid; when the paint line `cut_on` is logged, its handler logs "cut",
// changes the grid to rows x columns and may press a button. Then the pointer input runs; the log
// must not name a button of the old grid that the new one lacks.
struct CutCase {
  const char* name;
  const char* cut_on;
  Byte rows, columns;
  Byte press_after_cut;               // a button that the handler presses after the cut, or NoBtn
  void (*before)(TKivArrayBtn& btn);  // state set up before the log starts
  void (*input)(ArrayBtnRig& rig);
  const char* expected;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

void PressThree(ArrayBtnRig& rig) {
  rig.MoveTo(3);
  rig.btn.MouseDown(mbLeft, 0, 0, 0);
  rig.btn.MouseUp(mbLeft, 0, 0, 0);
}

const CutCase kCuts[] = {
    // The new hot button is cut away while it is highlighted: it must not become hot, or the
    // click that follows arms and releases it.
    {"HoverOntoACutButton", "paint 3 stHI", 1, 2, NoBtn, [](TKivArrayBtn&) {},
     [](ArrayBtnRig& rig) {
       PressThree(rig);
       rig.MoveTo(0);
     },
     "Cursor=-21 | paint 3 stHI | cut | paint 0 stHI"},
    // The old hot button's redraw cuts the button the pointer moves onto.
    {"HoverOffWhileTheTargetIsCut", "paint 3 stFlat", 1, 2, NoBtn, [](TKivArrayBtn&) {},
     [](ArrayBtnRig& rig) {
       rig.MoveTo(3);
       rig.MoveTo(2);
       rig.btn.MouseDown(mbLeft, 0, 0, 0);
       rig.btn.MouseUp(mbLeft, 0, 0, 0);
     },
     "Cursor=-21 | paint 3 stHI | paint 3 stFlat | cut"},
    // The pressed button is cut away when it is drawn down: no event for it.
    {"PressOfACutButton", "paint 3 stDown", 1, 2, NoBtn, [](TKivArrayBtn&) {}, PressThree,
     "Cursor=-21 | paint 3 stHI | paint 3 stDown | cut"},
    {"GroupReleaseCutsThePressedButton", "paint 0 stFlat", 1, 2, NoBtn,
     [](TKivArrayBtn& btn) { btn.PressBtn(0); }, PressThree,
     "Cursor=-21 | paint 3 stHI | paint 3 stDown | paint 0 stFlat | cut"},
    // The armed push button is cut away when the mouse-up draws it up: no event for it.
    {"ReleaseOfACutButton", "paint 3 stFlat", 1, 2, NoBtn,
     [](TKivArrayBtn& btn) { btn.SetBtnMode(3, bmPush); }, PressThree,
     "Cursor=-21 | paint 3 stHI | paint 3 stDown | change 3 stDown mbLeft | paint 3 stFlat | "
     "cut"},
    {"LeavingFromACutButton", "paint 3 stFlat", 1, 2, NoBtn, [](TKivArrayBtn&) {},
     [](ArrayBtnRig& rig) {
       rig.MoveTo(3);
       rig.btn.MouseLeave();
       rig.btn.MouseDown(mbLeft, 0, 0, 0);
     },
     "Cursor=-21 | paint 3 stHI | paint 3 stFlat | cut | leave"},
    // The group release draws button 0 up; its handler cuts 2 x 3 to 1 x 3 and presses 1. The
    // release goes on for a button that is gone: it must not let 1 up again.
    {"GroupReleaseEndsWhenThePressedButtonIsCut", "paint 0 stFlat", 1, 3, 1,
     [](TKivArrayBtn& btn) {
       btn.SetColumns(3);
       btn.PressBtn(0);
     },
     [](ArrayBtnRig& rig) {
       rig.MoveTo(5);
       rig.btn.MouseDown(mbLeft, 0, 0, 0);
     },
     "Cursor=-21 | paint 5 stHI | paint 5 stDown | paint 0 stFlat | cut | paint 1 stDown"},
    // A new grid that still has the button: the press goes on as documented.
    {"PressedButtonKeptByTheNewGrid", "paint 1 stDown", 1, 3, NoBtn, [](TKivArrayBtn&) {},
     [](ArrayBtnRig& rig) {
       rig.MoveTo(1);
       rig.btn.MouseDown(mbLeft, 0, 0, 0);
     },
     "Cursor=-21 | paint 1 stHI | paint 1 stDown | cut | change 1 stDown mbLeft"},
};

class PaintHandlerCutsTheGrid : public ::testing::TestWithParam<CutCase> {};

TEST_P(PaintHandlerCutsTheGrid, NothingNamesAButtonOutsideTheNewGrid) {
  const CutCase& c = GetParam();
  ArrayBtnRig rig;
  TKivArrayBtn& btn = rig.btn;
  c.before(btn);
  bool cut = false;
  btn.onBtnPaint = [&rig, &btn, &c, &cut](TObject*, Byte n, TBtnStatus s) {
    const std::string line = "paint " + std::to_string(n) + " " + StatusName(s);
    rig.log.Add(line);
    if (cut || line != c.cut_on) return;
    cut = true;
    rig.log.Add("cut");
    btn.SetColumns(c.columns);
    btn.SetRows(c.rows);
    if (c.press_after_cut != NoBtn) btn.PressBtn(c.press_after_cut);
  };
  rig.log.Clear();
  c.input(rig);
  EXPECT_EQ(rig.Take(), c.expected);
  const int k = btn.Rows() * btn.Columns();
  EXPECT_TRUE(btn.HotBtn() == NoBtn || btn.HotBtn() < k) << int(btn.HotBtn());
  EXPECT_TRUE(btn.ReleaseBtnNr() == NoBtn || btn.ReleaseBtnNr() < k) << int(btn.ReleaseBtnNr());
  for (int n = k; n <= NoBtn; ++n) EXPECT_EQ(btn.StateByte(Byte(n)), 0) << n;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, PaintHandlerCutsTheGrid, ::testing::ValuesIn(kCuts),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- A press from a paint handler during a group release -------------------------------------

// Every button latches in group 0 and button 0 is down. The mouse presses `pressed`; when the
// paint line `on` is logged, its handler presses `late`. That press comes last, so it stands: it
// lets up the mouse's button, and the release that the mouse's press began must not let it up
// again. At the end `late` is the one button down.
struct LatePressCase {
  const char* name;
  Byte columns;
  Byte pressed;
  const char* on;
  Byte late;
  const char* expected;
};
void PrintTo(const LatePressCase& c, std::ostream* os) { *os << c.name; }

const LatePressCase kLatePresses[] = {
    {"WhileThePressedButtonIsDrawn", 2, 3, "paint 3 stDown", 1,
     "Cursor=-21 | paint 3 stHI | paint 3 stDown | press 1 | paint 1 stDown | paint 0 stFlat | "
     "paint 3 stFlat | "
     "change 3 stDown mbLeft"},
    {"WhileTheGroupIsLetUp", 3, 5, "paint 0 stFlat", 2,
     "Cursor=-21 | paint 5 stHI | paint 5 stDown | paint 0 stFlat | press 2 | paint 2 stDown | "
     "paint 5 stFlat | "
     "change 5 stDown mbLeft"},
};

class PaintHandlerPressesDuringAGroupRelease : public ::testing::TestWithParam<LatePressCase> {};

TEST_P(PaintHandlerPressesDuringAGroupRelease, TheLatePressStaysDown) {
  const LatePressCase& c = GetParam();
  ArrayBtnRig rig;
  TKivArrayBtn& btn = rig.btn;
  btn.SetColumns(c.columns);
  btn.PressBtn(0);
  bool pressed = false;
  btn.onBtnPaint = [&rig, &btn, &c, &pressed](TObject*, Byte n, TBtnStatus s) {
    const std::string line = "paint " + std::to_string(n) + " " + StatusName(s);
    rig.log.Add(line);
    if (pressed || line != c.on) return;
    pressed = true;
    rig.log.Add("press " + std::to_string(c.late));
    btn.PressBtn(c.late);
  };
  rig.log.Clear();
  rig.MoveTo(c.pressed);
  btn.MouseDown(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), c.expected);
  for (int n = 0; n < btn.Rows() * btn.Columns(); ++n)
    EXPECT_EQ(btn.GetBtnStatus(Byte(n)), n == c.late ? stDown : stFlat) << n;
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, PaintHandlerPressesDuringAGroupRelease,
                         ::testing::ValuesIn(kLatePresses),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
