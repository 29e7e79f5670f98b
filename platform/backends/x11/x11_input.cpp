#include "platform/backends/x11/x11_input.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>

namespace kiv {

TShiftState ShiftOf(unsigned int state) {
  TShiftState s = 0;
  if (state & ShiftMask) s |= ssShift;
  if (state & ControlMask) s |= ssCtrl;
  if (state & Mod1Mask) s |= ssAlt;
  if (state & Button1Mask) s |= ssLeft;
  if (state & Button2Mask) s |= ssMiddle;
  if (state & Button3Mask) s |= ssRight;
  return s;
}

bool ButtonOf(unsigned int x_button, TMouseButton& button, TShiftState& bit) {
  switch (x_button) {
    case Button1:
      button = mbLeft;
      bit = ssLeft;
      return true;
    case Button2:
      button = mbMiddle;
      bit = ssMiddle;
      return true;
    case Button3:
      button = mbRight;
      bit = ssRight;
      return true;
    default: return false;
  }
}

bool VirtualKeyOf(KeySym sym, std::uint16_t& key) {
  switch (sym) {
    case XK_Tab:
    case XK_ISO_Left_Tab: key = Key::Tab; return true;
    case XK_Return:
    case XK_KP_Enter: key = Key::Return; return true;
    case XK_space: key = Key::Space; return true;
    case XK_Escape: key = Key::Escape; return true;
    case XK_F4: key = Key::F4; return true;
    case XK_Left:
    case XK_KP_Left: key = Key::Left; return true;
    case XK_Right:
    case XK_KP_Right: key = Key::Right; return true;
    case XK_Up:
    case XK_KP_Up: key = Key::Up; return true;
    case XK_Down:
    case XK_KP_Down: key = Key::Down; return true;
    case XK_Home:
    case XK_KP_Home: key = Key::Home; return true;
    case XK_End:
    case XK_KP_End: key = Key::End; return true;
    default: return false;
  }
}

bool DoubleClicks::Press(::Window window, TMouseButton button, int x, int y, Time time) {
  const bool twice = armed_ && window == window_ && button == button_ &&
                     std::abs(x - x_) <= Distance && std::abs(y - y_) <= Distance &&
                     Time(time - time_) <= Interval;
  armed_ = !twice;
  window_ = window;
  button_ = button;
  x_ = x;
  y_ = y;
  time_ = time;
  return twice;
}

bool X11Input::Translate(XEvent& x, InputEvent& e) {
  e = {};
  // Keys, buttons, moves, crossings and focus that another client sent (XSendEvent) are not the
  // user's, and any client may send them: they are ignored, as terminals do by default.
  if (x.xany.send_event) return false;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease: return TranslateButton(x.xbutton, e);
    case MotionNotify:
      e.kind = InputEvent::MouseMove;
      e.x = x.xmotion.x;
      e.y = x.xmotion.y;
      e.shift = ShiftOf(x.xmotion.state);
      return true;
    case EnterNotify:
      // The pointer came in: where it is counts as a move. An enter because another client
      // grabbed the pointer brings no input.
      if (x.xcrossing.mode == NotifyGrab) return false;
      e.kind = InputEvent::MouseMove;
      e.x = x.xcrossing.x;
      e.y = x.xcrossing.y;
      e.shift = ShiftOf(x.xcrossing.state);
      return true;
    case LeaveNotify:
      // Left for another window, or taken by another client's grab (a window manager's move),
      // or found outside when our capture ended: in each case nothing of ours is under it.
      if (x.xcrossing.detail == NotifyInferior) return false;
      e.kind = InputEvent::PointerLeft;
      return true;
    case KeyPress:
    case KeyRelease: return TranslateKey(x.xkey, e);
    case FocusIn:
    case FocusOut:
      // A keyboard grab (a window manager's switcher) only borrows the focus; NotifyPointer
      // events concern the window under the pointer, not ours.
      if (x.xfocus.mode == NotifyGrab || x.xfocus.detail == NotifyPointer) return false;
      e.kind = x.type == FocusIn ? InputEvent::FocusGained : InputEvent::FocusLost;
      return true;
    default: return false;
  }
}

bool X11Input::TranslateButton(const XButtonEvent& b, InputEvent& e) {
  TShiftState bit = 0;
  if (!ButtonOf(b.button, e.button, bit)) return false;
  // The state is the one before the event: a press adds its own button, a release removes it.
  const bool down = b.type == ButtonPress;
  const TShiftState before = ShiftOf(b.state);
  e.kind = down ? InputEvent::MouseDown : InputEvent::MouseUp;
  e.x = b.x;
  e.y = b.y;
  e.shift = TShiftState(down ? before | bit : before & ~bit);
  if (down && clicks_.Press(b.window, e.button, b.x, b.y, b.time)) e.shift |= ssDouble;
  return true;
}

bool X11Input::TranslateKey(XKeyEvent& k, InputEvent& e) {
  // Every key goes on, for assistive technologies hear them all; the windows act only on those
  // with a virtual key. That is the key's first keysym, whatever the modifiers: Shift+Tab is Tab
  // with ssShift. The keysym they hear is the one the modifiers make, as typed.
  e.key = 0;
  VirtualKeyOf(XLookupKeysym(&k, 0), e.key);
  KeySym typed = NoSymbol;
  const int length = XLookupString(&k, e.text, int(sizeof e.text) - 1, &typed, nullptr);
  e.text[std::clamp(length, 0, int(sizeof e.text) - 1)] = '\0';
  e.keysym = std::uint32_t(typed);
  e.keycode = std::uint16_t(k.keycode);
  e.time = std::uint32_t(k.time);
  e.kind = k.type == KeyPress ? InputEvent::KeyDown : InputEvent::KeyUp;
  e.shift = ShiftOf(k.state);
  return true;
}

}  // namespace kiv
