// Hover, press and release: which buttons are drawn in which look, the cursor changes and the
// events, as one log per sequence. The default grid is 2 x 2, all latching in group 0.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/array_btn_fixture.h"

using namespace kiv;

class Pointer : public ::testing::Test {
 protected:
  ArrayBtnRig rig;
  TKivArrayBtn& btn = rig.btn;
  // A point in the gap between buttons 0 and 1.
  void MoveToGap() {
    const TRect r = btn.GetBtnRect(0);
    btn.MouseMove(0, r.Right + btn.BtnSpacing() / 2, (r.Top + r.Bottom) / 2);
  }
  // The innermost points of a button that still hit it: just inside its bevel edges.
  void MoveToCorners(Byte n) {
    const TRect r = btn.GetBtnRect(n);
    btn.MouseMove(0, r.Left + btn.BtnEdge() + 1, r.Top + btn.BtnEdge() + 1);
    btn.MouseMove(0, r.Right - btn.BtnEdge() - 1, r.Bottom - btn.BtnEdge() - 1);
  }
};

TEST_F(Pointer, HoverDrawsOnlyWhenTheHotButtonChanges) {
  MoveToGap();
  EXPECT_EQ(rig.Take(), "");
  rig.MoveTo(0);
  EXPECT_EQ(rig.Take(), "Cursor=-21 | paint 0 stHI");
  MoveToCorners(0);
  EXPECT_EQ(rig.Take(), "");
  EXPECT_EQ(btn.HotBtn(), 0);
  rig.MoveTo(1);
  EXPECT_EQ(rig.Take(), "paint 0 stFlat | paint 1 stHI");
  MoveToGap();
  EXPECT_EQ(rig.Take(), "Cursor=-2 | paint 1 stFlat");
  btn.MouseMove(0, btn.Border() / 2, btn.Border() / 2);  // over the border
  EXPECT_EQ(rig.Take(), "");
  EXPECT_EQ(btn.HotBtn(), NoBtn);
}

TEST_F(Pointer, DownButtonBecomesHotButIsNeverHighlighted) {
  btn.PressBtn(2);
  rig.log.Clear();
  rig.MoveTo(2);
  EXPECT_EQ(rig.Take(), "Cursor=-21");
  EXPECT_EQ(btn.HotBtn(), 2);
  rig.MoveTo(3);
  EXPECT_EQ(rig.Take(), "paint 3 stHI");
  rig.MoveTo(2);
  EXPECT_EQ(rig.Take(), "paint 3 stFlat");
  btn.MouseLeave();
  EXPECT_EQ(rig.Take(), "leave");
}

TEST_F(Pointer, PressDrawsDownThenReleasesGroupThenRaises) {
  btn.PressBtn(1);
  rig.MoveTo(3);
  rig.log.Clear();
  btn.MouseDown(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "paint 3 stDown | paint 1 stFlat | change 3 stDown mbLeft");
  btn.MouseUp(mbLeft, 0, 0, 0);
  btn.MouseDown(mbLeft, 0, 0, 0);  // a second click on a latched button does nothing
  btn.MouseUp(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "");
  // The pointer leaves for button 1: the down button 3 is not drawn.
  rig.MoveTo(1);
  EXPECT_EQ(rig.Take(), "paint 1 stHI");
}

TEST_F(Pointer, GroupsAreReleasedInAscendingOrderAndOnlyTheirOwn) {
  btn.SetColumns(3);  // 2 x 3
  btn.SetBtnGroup(1, 1);
  btn.SetBtnGroup(4, 2);
  for (Byte n : {0, 1, 4}) btn.PressBtn(n);
  btn.SetBtnGroup(4, 0);  // two down buttons in group 0
  rig.log.Clear();
  btn.PressBtn(2);
  EXPECT_EQ(rig.Take(), "paint 2 stDown | paint 0 stFlat | paint 4 stFlat");
  EXPECT_EQ(btn.GetBtnStatus(1), stDown);
}

struct ModeCase {
  TBtnMode mode;
  TMouseButton button;
  const char* first_click;  // the mouse-down, then " / " and the mouse-up
  const char* second_click;
};

class PointerModes : public ::testing::TestWithParam<ModeCase> {};

std::string Expand(std::string s, TMouseButton b) {
  for (std::size_t at; (at = s.find("{b}")) != std::string::npos;)
    s.replace(at, 3, MouseButtonName(b));
  return s;
}

TEST_P(PointerModes, TwoClicks) {
  const ModeCase& c = GetParam();
  ArrayBtnRig rig;
  rig.btn.SetBtnMode(1, c.mode);
  rig.MoveTo(1);
  for (const char* expected : {c.first_click, c.second_click}) {
    rig.log.Clear();
    rig.btn.MouseDown(c.button, 0, 0, 0);
    std::string got = rig.Take() + " / ";
    rig.btn.MouseUp(c.button, 0, 0, 0);
    got += rig.Take();
    EXPECT_EQ(got, Expand(expected, c.button));
  }
}

// The mouse buttons press alike; only the event tells them apart.
INSTANTIATE_TEST_SUITE_P(
    AllModes, PointerModes, ::testing::ValuesIn([] {
      std::vector<ModeCase> v;
      for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
        v.push_back(
            {bmPush, b,
             "paint 1 stDown | change 1 stDown {b} / paint 1 stFlat | change 1 stFlat {b}",
             "paint 1 stDown | change 1 stDown {b} / paint 1 stFlat | change 1 stFlat {b}"});
        v.push_back({bmLatch, b, "paint 1 stDown | change 1 stDown {b} / ", " / "});
        v.push_back({bmToggle, b, "paint 1 stDown | change 1 stDown {b} / ",
                     " / paint 1 stFlat | change 1 stFlat {b}"});
      }
      return v;
    }()));

TEST_F(Pointer, DoubleClickRaisesOnce) {
  rig.MoveTo(2);
  rig.log.Clear();
  btn.MouseDown(mbLeft, ssLeft, 0, 0);
  btn.MouseUp(mbLeft, 0, 0, 0);
  btn.MouseDown(mbLeft, ssLeft | ssDouble, 0, 0);
  btn.MouseUp(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "paint 2 stDown | change 2 stDown mbLeft");
}

TEST_F(Pointer, ArmedPushButtonSurvivesAMouseUp) {
  btn.SetBtnMode(0, bmPush);
  rig.MoveTo(0);
  rig.log.Clear();
  btn.MouseDown(mbLeft, 0, 0, 0);
  btn.MouseDown(mbRight, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "paint 0 stDown | change 0 stDown mbLeft");
  // Dragged off the control: the release does not look at the pointer.
  btn.MouseMove(0, 500, 500);
  rig.log.Clear();
  btn.MouseUp(mbLeft, 0, 500, 500);
  btn.MouseUp(mbRight, 0, 500, 500);
  EXPECT_EQ(rig.Take(),
            "paint 0 stFlat | change 0 stFlat mbLeft | paint 0 stFlat | change 0 stFlat mbRight");
}

// Every mouse-down disarms first, also one that finds no button hot: the mouse-up after it must
// not release the push button of an earlier click again.
TEST_F(Pointer, MouseDownOffEveryButtonDisarms) {
  btn.SetBtnMode(1, bmPush);
  rig.Click(1);
  EXPECT_EQ(btn.ReleaseBtnNr(), 1);
  MoveToGap();
  rig.log.Clear();
  rig.ObserveCanvas();
  btn.MouseDown(mbLeft, 0, 0, 0);
  btn.MouseUp(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "");
  EXPECT_EQ(btn.ReleaseBtnNr(), NoBtn);
}

TEST_F(Pointer, HandlerMayReleaseTheButtonItWasToldOf) {
  btn.onBtnChange = [&](TObject* sender, Byte n, TBtnStatus s, TMouseButton) {
    EXPECT_EQ(sender, &btn);
    rig.log.Add("change " + std::to_string(n) + " " + StatusName(s));
    btn.ReleaseBtn(n);
  };
  rig.MoveTo(1);
  rig.log.Clear();
  btn.MouseDown(mbLeft, 0, 0, 0);
  btn.MouseUp(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "paint 1 stDown | change 1 stDown | paint 1 stFlat");
  EXPECT_EQ(btn.GetBtnStatus(1), stFlat);
}

TEST_F(Pointer, ErrorFromHandlerPassesOutAndKeepsTheStateReached) {
  btn.SetBtnMode(3, bmPush);
  btn.PressBtn(0);
  btn.onBtnChange = [](TObject*, Byte, TBtnStatus, TMouseButton) {
    throw std::runtime_error("handler failed");
  };
  rig.MoveTo(3);
  EXPECT_THROW(btn.MouseDown(mbLeft, 0, 0, 0), std::runtime_error);
  EXPECT_EQ(btn.GetBtnStatus(3), stDown);
  EXPECT_EQ(btn.GetBtnStatus(0), stFlat);
  EXPECT_EQ(btn.ReleaseBtnNr(), NoBtn);
  btn.onBtnPaint = [](TObject*, Byte, TBtnStatus) { throw std::logic_error("paint failed"); };
  EXPECT_THROW(btn.PressBtn(1), std::logic_error);
  EXPECT_EQ(btn.GetBtnStatus(1), stDown);
  EXPECT_EQ(btn.GetBtnStatus(3), stDown);  // the group release came after the failing draw
}

// A handler that runs a modal window: the window takes the pointer, so the control hears of the
// pointer leaving before the handler returns, and arms no release.
TEST_F(Pointer, ModalHandlerLeavesNoHotOrArmedButton) {
  btn.SetBtnMode(2, bmPush);
  btn.onBtnChange = [&](TObject*, Byte n, TBtnStatus, TMouseButton) {
    rig.log.Add("modal " + std::to_string(n));
    btn.MouseLeave();
  };
  rig.MoveTo(2);
  rig.log.Clear();
  btn.MouseDown(mbLeft, 0, 0, 0);
  btn.MouseUp(mbLeft, 0, 0, 0);
  EXPECT_EQ(rig.Take(), "paint 2 stDown | modal 2 | leave");
  EXPECT_EQ(btn.HotBtn(), NoBtn);
  EXPECT_EQ(btn.ReleaseBtnNr(), NoBtn);
  EXPECT_EQ(btn.GetBtnStatus(2), stDown);
}

TEST_F(Pointer, LeavingAndEntering) {
  btn.MouseEnter();
  EXPECT_EQ(rig.Take(), "enter");
  rig.MoveTo(0);
  rig.log.Clear();
  btn.MouseLeave();
  EXPECT_EQ(rig.Take(), "paint 0 stFlat | leave");
  btn.MouseLeave();
  EXPECT_EQ(rig.Take(), "leave");
  // Back over a gap: the shape is still the hand, since the hot button changed to none silently.
  btn.MouseEnter();
  MoveToGap();
  EXPECT_EQ(rig.Take(), "enter");
  EXPECT_EQ(btn.Cursor(), crHandPoint);
}

TEST_F(Pointer, FullRepaintForgetsTheHotButton) {
  rig.MoveTo(0);
  rig.host.Repaint(btn);
  EXPECT_EQ(btn.HotBtn(), NoBtn);
  rig.log.Clear();
  btn.MouseDown(mbLeft, 0, 0, 0);  // no button is hot
  EXPECT_EQ(rig.Take(), "");
  rig.MoveTo(0);
  EXPECT_EQ(rig.Take(), "paint 0 stHI");
  EXPECT_EQ(btn.HotBtn(), 0);
}

TEST_F(Pointer, RedrawOfAllButtonsKeepsTheHotButton) {
  rig.MoveTo(1);
  rig.log.Clear();
  btn.SetBtnEdge(2);
  EXPECT_EQ(rig.Take(), "paint 0 stFlat | paint 1 stFlat | paint 2 stFlat | paint 3 stFlat");
  EXPECT_EQ(btn.HotBtn(), 1);
  rig.MoveTo(1);
  EXPECT_EQ(rig.Take(), "");
}

TEST_F(Pointer, DesignStateRaisesNothingButActsAlike) {
  btn.SetDesigning(true);
  rig.ObserveCanvas();
  btn.MouseEnter();
  rig.MoveTo(1);
  btn.MouseDown(mbLeft, 0, 0, 0);
  btn.MouseUp(mbLeft, 0, 0, 0);
  btn.MouseLeave();
  const auto events = rig.log.Only({"paint", "change", "enter", "leave"});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(rig.log.Only({"FillRect"}).size(), 2u);  // highlighted, then down
  EXPECT_EQ(btn.GetBtnStatus(1), stDown);
  EXPECT_EQ(btn.Cursor(), crHandPoint);
}

TEST_F(Pointer, NumbersOutsideTheGridChangeNothing) {
  rig.ObserveCanvas();
  for (int n = 4; n <= 255; ++n) {
    btn.PressBtn(Byte(n));
    btn.ReleaseBtn(Byte(n));
  }
  btn.PressBtn(0);
  rig.log.Clear();
  btn.ReleaseBtn(1);
  btn.PressBtn(0);
  EXPECT_EQ(rig.Take(), "");
  for (int n = 0; n <= NoBtn; ++n)
    EXPECT_EQ(btn.StateByte(Byte(n)), n == 0 ? 0x90 : n < 4 ? 0x50 : 0);
  EXPECT_TRUE(rig.host.Invalidated().size() == 2u);  // only from being placed
}
