// What the window system does to a window by itself (moving, minimising, focusing it) flows back
// into the form, and a pointer that rests while its window changes reaches the controls as the
// window system of our model would send it: by a move, before any press.
#include <gtest/gtest.h>

#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

// Two controls side by side in the main window at (100, 50): a at x 10 to 49, b at 50 to 89.
class WindowSystem : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    a = &Add(*main, "a", {10, 10, 50, 50});
    b = &Add(*main, "b", {50, 10, 90, 50});
    app.CreateForm(other);
    other->SetName("other");
    other->SetClientWidth(100);
    other->SetClientHeight(80);
    main->Show();
    app.Flush();
    log.Clear();
  }
  LogControl* a = nullptr;
  LogControl* b = nullptr;
  TForm* other = nullptr;
};

TEST_F(WindowSystem, MovedWindowUpdatesLeftTopWithoutMovingItAgain) {
  backend.MoveWindowTo(*main, 300, 200);
  backend.Action([&] { main->SetEnabled(false); });
  backend.MoveWindowTo(*main, 310, 220);  // a disabled window is moved too
  backend.Action([&] { main->SetEnabled(true); });
  backend.Click(340, 250);  // client (30, 30): on a, where the window is now
  RunScript();
  EXPECT_EQ(main->Left(), 310);
  EXPECT_EQ(main->Top(), 220);
  EXPECT_EQ(backend.MoveWindowCalls(), 0);
  EXPECT_EQ(Notices(), "a enter\na move 20,20\na down left 20,20\na up left 20,20\n");
  // The program's own move still reaches the window system, once.
  main->SetLeft(0);
  EXPECT_EQ(backend.MoveWindowCalls(), 1);
}

// Each change leaves the pointer resting at screen (125, 70), client (25, 20) of the main window
// (on a, or on b after the main window was moved 30 to the left), where a move put it before.
struct RestingCase {
  const char* name;
  void (*script)(HeadlessBackend&, TForm& main, TForm& other);
  const char* notices;  // after the move that put the pointer there
};

const RestingCase kResting[] = {
    {"Reenabled",
     [](HeadlessBackend& hb, TForm& main, TForm&) {
       hb.Action([&] { main.SetEnabled(false); });
       hb.Action([&] { main.SetEnabled(true); });
     },
     "a leave\na enter\na move 15,10\n"},
    {"ShownAgain",
     [](HeadlessBackend& hb, TForm& main, TForm&) {
       hb.Action([&] { main.Hide(); });
       hb.Action([&] { main.Show(); });
     },
     "a leave\na enter\na move 15,10\n"},
    {"Restored",
     [](HeadlessBackend& hb, TForm& main, TForm&) {
       hb.Minimise(main);
       hb.Restore(main);
     },
     "a leave\na enter\na move 15,10\n"},
    {"UncoveredByAnotherWindow",
     [](HeadlessBackend& hb, TForm&, TForm& other) {
       hb.Action([&] {
         other.SetLeft(110);
         other.SetTop(60);
         other.Show();
       });
       hb.Push(
           {InputEvent::KeyUp, other.Window(), 0, 0, mbLeft, 0, 0});  // the loop turns meanwhile
       hb.Action([&] { other.Hide(); });
     },
     "a leave\na enter\na move 15,10\n"},
    {"MovedUnderIt",
     [](HeadlessBackend& hb, TForm& main, TForm&) { hb.MoveWindowTo(main, 70, 50); },
     "a leave\nb enter\nb move 5,10\n"},
};

class RestingPointer : public WindowSystem, public testing::WithParamInterface<RestingCase> {};

TEST_P(RestingPointer, ControlUnderItHearsAMoveAndTheClickActs) {
  backend.Move(125, 70);
  GetParam().script(backend, *main, *other);
  // An event that nothing heeds, so that the loop turns and repaints before the check.
  backend.Push({InputEvent::KeyUp, main->Window(), 0, 0, mbLeft, 0, 0});
  backend.Action([&] { log.Add("clicked"); });
  backend.Click(125, 70);  // no move: the pointer is already there
  RunScript();
  const std::string notices = Notices();
  const std::string before = "a enter\na move 15,10\n";
  ASSERT_EQ(notices.substr(0, before.size()), before);
  const std::size_t at = notices.find("clicked\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(notices.substr(before.size(), at - before.size()), GetParam().notices);
  // The press goes to the control that the move made hot, with no second move before it.
  const char* press = main->Left() == 100 ? "a down left 15,10\na up left 15,10\n"
                                          : "b down left 5,10\nb up left 5,10\n";
  EXPECT_EQ(notices.substr(at + 8), press);
}

INSTANTIATE_TEST_SUITE_P(Changes, RestingPointer, testing::ValuesIn(kResting),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A window system may send no move at all (SDL drops one at the position it last reported, which
// after a window move is a new place on the screen): the press gets one first all the same.
TEST_F(WindowSystem, PressWithoutAMoveGetsTheMoveFirst) {
  backend.Push({InputEvent::MouseDown, main->Window(), 20, 20, mbLeft, ssLeft, 0});
  backend.Push({InputEvent::MouseUp, main->Window(), 20, 20, mbLeft, 0, 0});
  backend.Push({InputEvent::MouseMove, main->Window(), 60, 20, mbLeft, 0, 0});
  backend.Push({InputEvent::PointerLeft, main->Window(), 0, 0, mbLeft, 0, 0});
  backend.Push({InputEvent::MouseDown, main->Window(), 60, 20, mbRight, ssRight | ssDouble, 0});
  RunScript();
  EXPECT_EQ(Notices(),
            "a enter\na move 10,10\na down left 10,10\na up left 10,10\n"
            "a leave\nb enter\nb move 10,10\n"
            "b leave\n"
            "b enter\nb move 10,10\nb down right 10,10\n");
}

TEST_F(WindowSystem, MinimisedWindowStaysShownWithoutHoverOrCapture) {
  backend.Press(125, 70);  // a holds the capture
  backend.Minimise(*main);
  backend.Action([&] {
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(main->Hovered(), nullptr);
    EXPECT_EQ(main->Captured(), nullptr);
    EXPECT_FALSE(backend.MouseCaptured());
  });
  backend.Release(125, 70);  // no window is there: nobody hears it
  backend.Restore(*main);
  RunScript();
  EXPECT_EQ(Notices(),
            "a enter\na move 15,10\na down left 15,10\n"
            "a leave\n"
            "a enter\na move 15,10\n");
  EXPECT_EQ(main->Hovered(), a);
}

TEST_F(WindowSystem, FocusFromTheWindowSystemSetsActive) {
  backend.Push({InputEvent::FocusGained, main->Window(), 0, 0, mbLeft, 0, 0});
  backend.Action([&] { EXPECT_TRUE(main->Active()); });
  backend.Push({InputEvent::FocusLost, main->Window(), 0, 0, mbLeft, 0, 0});
  RunScript();
  EXPECT_FALSE(main->Active());
}

// A modal showing's window is owned by the main window, so a window manager keeps it above; a
// plain window has no owner.
TEST_F(WindowSystem, ModalWindowIsOwnedByTheMainWindow) {
  backend.Action([&] {
    other->Show();
    EXPECT_EQ(backend.OwnerOf(*other), nullptr);
    other->Hide();
    other->ShowModal();
  });
  backend.Action([&] {
    EXPECT_EQ(backend.OwnerOf(*other), main);
    EXPECT_EQ(backend.OwnerOf(*main), nullptr);
  });
  backend.CloseWindow(*other);
  RunScript();
  EXPECT_FALSE(other->Visible());
}

}  // namespace
