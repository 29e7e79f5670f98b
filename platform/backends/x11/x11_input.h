#pragma once
// Turns the X server's pointer, keyboard, crossing and focus events into the platform's input
// events. Keys are read from the keymap alone, without an input method: the program needs only
// Tab, Space, Enter, Escape and F4, and opening one would load the locale's compose table at
// start-up. The window is left for the caller to fill in.

#include <cstdint>

// The platform's headers before Xlib's, whose macros (None, SyncPointer, ...) they would meet.
#include "platform/ui/input.h"

#include <X11/Xlib.h>

namespace kiv {

// The modifiers and mouse buttons of an X event's state field.
TShiftState ShiftOf(unsigned int state);
// The buttons the platform knows: 1 left, 2 middle, 3 right. The wheel (4 and 5) and the rest are
// not among them.
bool ButtonOf(unsigned int x_button, TMouseButton& button, TShiftState& bit);
bool VirtualKeyOf(KeySym sym, std::uint16_t& key);

// The second press of the same button in the same window, soon and near enough after the first,
// is a double click; the press after a double click starts counting again.
class DoubleClicks {
 public:
  static constexpr Time Interval = 500;  // ms, on the server's clock
  static constexpr int Distance = 4;     // pixels in either direction

  bool Press(::Window window, TMouseButton button, int x, int y, Time time);

 private:
  ::Window window_ = 0;
  TMouseButton button_ = mbLeft;
  int x_ = 0;
  int y_ = 0;
  Time time_ = 0;
  bool armed_ = false;  // a first press was seen
};

class X11Input {
 public:
  // False when the event means nothing to the platform.
  bool Translate(XEvent& x, InputEvent& e);

 private:
  bool TranslateButton(const XButtonEvent& b, InputEvent& e);
  bool TranslateKey(XKeyEvent& k, InputEvent& e);

  DoubleClicks clicks_;
};

}  // namespace kiv
