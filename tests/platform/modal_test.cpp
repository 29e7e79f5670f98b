// Modal showing on the headless backend: the nested loop, what ends it, the other windows'
// state around it, and the main window's close ending Run.
#include <gtest/gtest.h>

#include "tests/platform/modal_fixture.h"

using namespace kiv;

namespace {

TEST_F(Modal, ShowingResetsResultDisablesOthersAndGivesFocusBack) {
  dialog->SetModalResult(mrOk);  // left from before: must not end the showing at once
  backend.Click(*main, 20, 20);
  backend.Click(*dialog, 20, 20);  // OK
  backend.Move(*main, 30, 30);     // after the showing: the main window takes input again
  RunScript();
  EXPECT_EQ(log.Only({"main", "ok", "result", "opener move 20,20"}),
            (std::vector<std::string>{"main enabled 1", "ok clicked, form result 0, main enabled 0",
                                      "result 1", "opener move 20,20"}));
  EXPECT_TRUE(main->Enabled());
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(backend.IsShown(*dialog));
  EXPECT_EQ(backend.FocusedWindow(), main);
}

// Enabled again under the resting pointer, the main window gives the control a move there: it
// is hot again without the pointer moving.
TEST_F(Modal, HoveredControlOfTheDisabledWindowHearsTheLeave) {
  backend.Click(*main, 20, 20);
  backend.Click(*main, 20, 20);  // the main window is disabled: dropped
  backend.CloseWindow(*dialog);
  RunScript();
  EXPECT_EQ(
      log.Only({"opener", "result"}),
      (std::vector<std::string>{"opener enter", "opener move 10,10", "opener down left 10,10",
                                "opener leave", "result 2", "opener enter", "opener move 10,10"}));
}

// Ways to end a showing, and the result each gives.
struct Ending {
  const char* name;
  void (*script)(HeadlessBackend&, TForm& dialog);
  TModalResult result;
};

const Ending kEndings[] = {
    {"ClickOk", [](HeadlessBackend& b, TForm& d) { b.Click(d, 20, 20); }, mrOk},
    {"ClickCancel", [](HeadlessBackend& b, TForm& d) { b.Click(d, 20, 50); }, mrCancel},
    {"EnterOnFocusedOk", [](HeadlessBackend& b, TForm&) { b.Key(Key::Return); }, mrOk},
    {"TabThenSpace",
     [](HeadlessBackend& b, TForm&) {
       b.Key(Key::Tab);
       b.Key(Key::Space);
     },
     mrCancel},
    {"EscapeDoesNothingWithoutCancelButton",
     [](HeadlessBackend& b, TForm& d) {
       b.Key(Key::Escape);
       b.Click(d, 20, 20);
     },
     mrOk},
    {"PressOutsideAndReleaseOnButtonIsNoClick",
     [](HeadlessBackend& b, TForm& d) {
       b.Press(d, 95, 75);
       b.Release(d, 20, 20);
       b.Click(d, 20, 50);
     },
     mrCancel},
    {"PressOnButtonReleasedOutsideIsNoClick",
     [](HeadlessBackend& b, TForm& d) {
       b.Press(d, 20, 20);
       b.Release(d, 95, 75);
       b.Click(d, 20, 50);
     },
     mrCancel},
    {"CloseBox", [](HeadlessBackend& b, TForm& d) { b.CloseWindow(d); }, mrCancel},
    {"AltF4", [](HeadlessBackend& b, TForm&) { b.Key(Key::F4, ssAlt); }, mrCancel},
    {"ScriptEnds", [](HeadlessBackend&, TForm&) {}, mrCancel},
};

class ModalEnding : public Modal, public testing::WithParamInterface<Ending> {};

TEST_P(ModalEnding, EndsTheNestedLoopWithItsResult) {
  backend.Click(*main, 20, 20);
  GetParam().script(backend, *dialog);
  RunScript();
  EXPECT_EQ(Results(), std::vector<std::string>{"result " + std::to_string(GetParam().result)});
  EXPECT_EQ(dialog->ModalResult(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalEnding, testing::ValuesIn(kEndings),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Modal, EventsAfterTheEndingWaitForTheOuterLoop) {
  backend.Click(*main, 20, 20);
  backend.SetBatching(true);  // all arrive at once: the loop must stop after the OK click
  backend.Click(*dialog, 20, 20);
  backend.Click(*main, 20, 20);
  backend.CloseWindow(*dialog);
  backend.SetBatching(false);
  backend.Click(*dialog, 20, 50);
  RunScript();
  // The second press on the opener runs the dialog again; the close box ends that showing.
  EXPECT_EQ(Results(), (std::vector<std::string>{"result 1", "result 2"}));
}

TEST_F(Modal, ShowingAVisibleWindowModallyIsRefused) {
  EXPECT_THROW(main->ShowModal(), EInvalidOperation);
}

TEST_F(Modal, ClosingTheMainWindowEndsRun) {
  main->Hide();
  backend.CloseWindow(*main);
  backend.Move(*main, 20, 20);  // never taken
  app.Run();
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(backend.Pending(), 1u);
  EXPECT_TRUE(log.Only({"opener move"}).empty());
}

TEST_F(Modal, ClosingAPlainWindowHidesIt) {
  dialog->Show();
  backend.CloseWindow(*dialog);
  RunScript();
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(app.Terminated());
}

}  // namespace

namespace {

// The pointer rests on a hand-cursor control of the dialog when the showing ends: the cursor that
// the hidden window had set gives way to the arrow.
TEST_F(Modal, EndingUnderThePointerGivesTheArrowBack) {
  LogControl& hand = Add(*dialog, "hand", {88, 10, 98, 70});
  hand.SetCursor(crHandPoint);
  backend.Click(*main, 20, 20);
  backend.Move(*dialog, 90, 20);
  backend.Action([this] { EXPECT_EQ(backend.Cursor(), crHandPoint); });
  backend.Key(Key::Return);  // OK has the focus
  RunScript();
  EXPECT_EQ(Results(), std::vector<std::string>{"result 1"});
  EXPECT_EQ(backend.Cursor(), crArrow);
}

}  // namespace
