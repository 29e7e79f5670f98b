// Errors from handlers that the event loop runs outside modal showings: painting, and hiding the
// windows when they are destroyed. The error reaches the caller; the windows stay consistent.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

class LoopError : public WindowTest {
 protected:
  static void Once(bool& armed, const char* what) {
    if (std::exchange(armed, false)) throw std::runtime_error(what);
  }
};

// The first control's Paint throws once: the repaint that it broke off is done again in full
// at the next turn, so the second control does not stay unpainted on the screen.
TEST_F(LoopError, BrokenOffRepaintIsDoneAgain) {
  LogControl& first = Add(*main, "first", {0, 0, 50, 50});
  LogControl& second = Add(*main, "second", {50, 0, 100, 50});
  second.SetColor(clRed);
  bool armed = true;
  first.OnPaint = [&] { Once(armed, "paint"); };
  main->Show();
  EXPECT_THROW(app.Flush(), std::runtime_error);
  app.Flush();
  EXPECT_EQ(main->ClientBitmap().Pixel(60, 10), clRed);
  EXPECT_EQ(backend.WindowImage(*main).Pixel(60, 10), clRed);
  EXPECT_FALSE(main->NeedsRepaint());
  // Drawing after the broken repaint is presented like any other.
  backend.ClearFrames();
  first.Canvas().SetBrushColor(clBlue);
  first.Canvas().FillRect({0, 0, 5, 5});
  app.Flush();
  EXPECT_EQ(backend.WindowImage(*main).Pixel(1, 1), clBlue);
}

// Every window is hidden and destroyed though the hovered controls' handlers throw; the first
// error reaches the caller.
TEST_F(LoopError, DestroyingTheWindowsHidesEachOfThem) {
  LogControl& c = Add(*main, "c", {0, 0, 50, 50});
  TForm* other = nullptr;
  app.CreateForm(other);
  other->SetLeft(500);
  other->SetClientWidth(50);
  other->SetClientHeight(50);
  LogControl& d = Add(*other, "d", {0, 0, 50, 50});
  c.OnLeave = [] { throw std::runtime_error("c leave"); };
  d.OnLeave = [] { throw std::runtime_error("d leave"); };
  main->Show();
  other->Show();
  for (TForm* f : {main, other}) {  // as they are, not routed: both windows keep their hover
    InputEvent e;
    e.window = f->Window();
    e.x = e.y = 10;
    backend.Push(e);
  }
  RunScript();
  ASSERT_EQ(main->Hovered(), &c);
  ASSERT_EQ(other->Hovered(), &d);
  try {
    app.DestroyForms();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "d leave");  // the forms are hidden last to first
  }
  EXPECT_TRUE(app.Forms().empty());
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_TRUE(backend.Windows().empty());
}

// The application is destroyed at the end of the test with the pointer on a control whose
// MouseLeave throws: the program goes on.
TEST_F(LoopError, DestroyingTheApplicationSwallowsTheLastErrors) {
  LogControl& c = Add(*main, "c", {0, 0, 50, 50});
  c.OnLeave = [] { throw std::runtime_error("leave"); };
  backend.Move(*main, 10, 10);
  ShowAndRun();
  ASSERT_EQ(main->Hovered(), &c);
}

}  // namespace
