// The X11 backend's reading of pointer state and double clicks, without a server.

#include <gtest/gtest.h>

#include <iterator>

// After the test framework: Xlib's macros (None, Bool, ...) would break its headers.
#include "platform/backends/x11/x11_input.h"

using namespace kiv;

namespace {

TEST(X11Input, StateBitsBecomeShiftFlags) {
  const struct {
    unsigned int state;
    TShiftState expected;
  } cases[] = {
      {0, 0},
      {ShiftMask | LockMask, ssShift},  // Caps Lock is no modifier of the platform's
      {ControlMask | Mod1Mask, TShiftState(ssCtrl | ssAlt)},
      {Mod2Mask | Mod4Mask, 0},  // Num Lock, the logo key
      {Button1Mask, ssLeft},
      {Button2Mask | Button3Mask, TShiftState(ssMiddle | ssRight)},
      {Button4Mask | Button5Mask, 0},  // the wheel
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftOf(c.state), c.expected) << "state " << c.state;
}

TEST(X11Input, OnlyTheThreeButtonsArePressed) {
  TMouseButton button = mbLeft;
  TShiftState bit = 0;
  ASSERT_TRUE(ButtonOf(Button3, button, bit));
  EXPECT_EQ(button, mbRight);
  EXPECT_EQ(bit, ssRight);
  ASSERT_TRUE(ButtonOf(Button2, button, bit));
  EXPECT_EQ(button, mbMiddle);
  for (unsigned int wheel : {4u, 5u, 6u, 7u}) EXPECT_FALSE(ButtonOf(wheel, button, bit)) << wheel;
}

// Presses in order and whether each one is the second of a double click.
TEST(X11Input, DoubleClicks) {
  const ::Window a = 10, b = 11;
  const struct Press {
    ::Window window;
    TMouseButton button;
    int x, y;
    Time time;
    bool doubled;
  } presses[] = {
      {a, mbLeft, 50, 50, 1000, false},
      {a, mbLeft, 53, 46, 1500, true},    // within 500 ms and 4 pixels
      {a, mbLeft, 53, 46, 1600, false},   // the third press starts again
      {a, mbLeft, 53, 46, 2101, false},   // too late
      {a, mbRight, 53, 46, 2200, false},  // another button
      {a, mbLeft, 53, 46, 2300, false},
      {b, mbLeft, 53, 46, 2400, false},  // another window
      {b, mbLeft, 58, 46, 2500, false},  // too far
      {b, mbLeft, 58, 46, 2600, true},
  };
  DoubleClicks clicks;
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    const Press& p = presses[i];
    EXPECT_EQ(clicks.Press(p.window, p.button, p.x, p.y, p.time), p.doubled) << "press " << i;
  }
}

}  // namespace
