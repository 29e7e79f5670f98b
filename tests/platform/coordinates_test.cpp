// Coordinates anywhere in 32 bits, as a pointer far off the screen or a window placed far away
// gives them: turning screen coordinates into a window's and a control's, and back, saturates at
// the ends of 32 bits instead of overflowing (the sanitizer build stops on any overflow).
#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

TEST(Saturating, AddAndSubtractStayWithin32Bits) {
  struct Case {
    std::int32_t a, b, sum, difference;
  } cases[] = {
      {1, 2, 3, -1},
      {INT32_MAX, 1, INT32_MAX, INT32_MAX - 1},
      {INT32_MIN, 1, INT32_MIN + 1, INT32_MIN},
      {INT32_MAX, INT32_MIN, -1, INT32_MAX},
      {INT32_MIN, INT32_MAX, -1, INT32_MIN},
      {INT32_MIN, INT32_MIN, INT32_MIN, 0},
      {-5, INT32_MIN, INT32_MIN, 2147483643},
      {5, INT32_MIN, INT32_MIN + 5, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

// A control a at (10, 10) of the main form at (100, 50), and nothing else.
class FarCoordinates : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    a = &Add(*main, "a", {10, 10, 50, 50});
    main->Show();
    app.Flush();
    log.Clear();
  }
  LogControl* a = nullptr;
};

TEST_F(FarCoordinates, AHeldPressFollowsThePointerToTheEndsOf32Bits) {
  backend.Press(*main, 20, 20);                  // a captures the pointer
  backend.Move(INT32_MIN, 10);                   // screen: the window's x would be below INT32_MIN
  backend.Move(*main, INT32_MAX, INT32_MAX);     // client: the screen's would be past INT32_MAX
  backend.Release(*main, INT32_MIN, INT32_MIN);  // client: a's would be below INT32_MIN
  RunScript();
  EXPECT_EQ(Notices(),
            "a enter\na move 10,10\na down left 10,10\n"
            "a leave\na move -2147483648,-50 L\n"
            "a move 2147483537,2147483587 L\n"
            "a move -2147483648,-2147483648 L\n"
            "a up left -2147483648,-2147483648\n");
}

TEST_F(FarCoordinates, AWindowAtTheEndOf32BitsStillTakesThePointerAndDraws) {
  // The program keeps its windows on the screen; the window system may still report one far off,
  // here with its right edge past INT32_MAX.
  backend.MoveWindowTo(*main, INT32_MAX - 30, 50);
  backend.Move(INT32_MAX - 5, 65);
  backend.Press(INT32_MAX - 5, 65);
  backend.Release(INT32_MAX - 5, 65);
  RunScript();
  EXPECT_EQ(Notices(), "a enter\na move 15,5\na down left 15,5\na up left 15,5\n");
  const Bitmap screen = backend.ScreenImage();
  EXPECT_EQ(screen.Pixel(screen.Width() - 1, 60), HeadlessBackend::kBackground);
}

}  // namespace
