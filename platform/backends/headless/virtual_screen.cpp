/*
 * Keeps the screen's window state and answers routing questions without producing events. Show and
 * Hide keep the stack, focus, capture and the pointer's window consistent with each other.
 * MovePointer, Capture(false) and Settle each compare the pointer's last window with the new one
 * and return the one left, which the input script turns into PointerLeft. WindowAt skips minimised
 * windows, so a minimised window keeps its place in the stack but gets no pointer.
 */
#include "platform/backends/headless/virtual_screen.h"

#include <algorithm>

#include "platform/ui/form.h"

namespace kiv {

TRect VirtualScreen::Window::ScreenBounds() const {
  // The logical size is the device image divided by the scale: 300 by 200 device pixels at scale 2
  // give 150 by 100.
  return {at_.X, at_.Y, SaturatingAdd(at_.X, image_.Width() / scale_),
          SaturatingAdd(at_.Y, image_.Height() / scale_)};
}

VirtualScreen::Window* VirtualScreen::Of(const TForm& form) {
  return static_cast<Window*>(form.Window());
}

VirtualScreen::Window* VirtualScreen::ShownOf(const TForm& form) {
  Window* w = Of(form);
  // Of also returns a window never shown or since hidden; ShownOf filters those out.
  return w && w->shown_ ? w : nullptr;
}

TPoint VirtualScreen::PositionOf(const TForm& form) {
  const Window* w = ShownOf(form);
  return w ? w->at_ : TPoint{form.Left(), form.Top()};
}

// The program's requests.

bool VirtualScreen::Show(Window& w, const NativeWindow::Showing& showing) {
  // Showing a shown window again changes nothing: not its position, owner or focus.
  if (w.shown_) return false;
  w.shown_ = true;
  w.minimised_ = false;
  w.at_ = showing.at;
  w.owner_ = static_cast<Window*>(showing.owner);
  // A newly shown window goes on top and takes the focus.
  stack_.Raise(w);
  focused_ = &w;
  return true;
}

bool VirtualScreen::Hide(Window& w) {
  if (!w.shown_) return false;
  w.shown_ = false;
  stack_.Remove(w);
  // Every reference to the window is cleared; the focus passes to the new top of the stack.
  if (capture_ == &w) capture_ = nullptr;
  if (pointer_window_ == &w) pointer_window_ = nullptr;
  if (focused_ == &w) focused_ = stack_.Top();
  return true;
}

void VirtualScreen::Move(Window& w, TPoint at) {
  // Only the program's moves are counted; Drag, the user's, is not.
  ++move_calls_;
  w.at_ = at;
}

void VirtualScreen::Focus(Window& w) {
  // A focus request for a hidden window is ignored.
  if (w.shown_) focused_ = &w;
}

void VirtualScreen::Forget(Window& w) {
  Hide(w);
  for (Window* other : stack_.Windows())
    if (other->owner_ == &w) other->owner_ = nullptr;
}

void VirtualScreen::SetCursor(TCursor cursor) {
  // Setting the same cursor again is not counted as a change.
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ++cursor_changes_;
}

VirtualScreen::Window* VirtualScreen::Capture(bool on) {
  // Starting a capture never reports a left window; ending one reports the pointer's window only
  // when the pointer is outside it, and hands the pointer to whatever is under it now.
  if (on) {
    // As a press grabs the pointer for the window that it is in.
    capture_ = pointer_window_;
    return nullptr;
  }
  capture_ = nullptr;
  if (!pointer_window_ || pointer_window_->ScreenBounds().Contains(pointer_.X, pointer_.Y))
    return nullptr;
  Window* left = pointer_window_;
  pointer_window_ = WindowAt(pointer_.X, pointer_.Y);
  return left;
}

// The user's doing.

void VirtualScreen::Drag(Window& w, TPoint at) { w.at_ = at; }

void VirtualScreen::Minimise(Window& w) {
  w.minimised_ = true;
  // The window loses the capture but keeps its stack place and the focus.
  if (capture_ == &w) capture_ = nullptr;
}

void VirtualScreen::Restore(Window& w) { w.minimised_ = false; }

VirtualScreen::Window* VirtualScreen::Settle() {
  // While a capture holds, the pointer stays with the capturing window whatever moved.
  if (capture_) return nullptr;
  Window* under = WindowAt(pointer_.X, pointer_.Y);
  Window* left = pointer_window_ != under ? pointer_window_ : nullptr;
  pointer_window_ = under;
  return left;
}

VirtualScreen::Crossing VirtualScreen::MovePointer(TPoint to) {
  pointer_ = to;
  // A capture beats the window under the pointer, so a drag outside still goes to it.
  Window* target = capture_ ? capture_ : WindowAt(to.X, to.Y);
  Window* left = pointer_window_ != target ? pointer_window_ : nullptr;
  pointer_window_ = target;
  return {left, target};
}

void VirtualScreen::SetButton(TMouseButton button, bool down) {
  // Only this button's bit changes; other held buttons stay.
  buttons_ = down ? TShiftState(buttons_ | ButtonShift(button))
                  : TShiftState(buttons_ & ~ButtonShift(button));
}

VirtualScreen::Window* VirtualScreen::WindowAt(std::int32_t x, std::int32_t y) const {
  // The topmost window under the point that is not minimised answers.
  return stack_.At({x, y}, [](const Window& w) { return !w.Minimised(); });
}

}  // namespace kiv
