// Handlers that re-enter the control: they rewrite or empty their own event slot while they run,
// or change the grid. Whatever they do, the running handler stays alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/array_btn_fixture.h"
#include "tests/support/self_rewriting_handler.h"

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

}  // namespace
