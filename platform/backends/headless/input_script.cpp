/*
 * Queues scripted entries in script_ and turns each into InputEvents in ready_ only when Take
 * resolves it, so routing uses the virtual screen's state at that moment. Every builder except
 * Action goes through Add, which stamps the current batching flag on the entry as its joined mark.
 * Wait resolves entries one at a time until ready_ holds an event; Poll resolves only while ready_
 * is empty and the front entry is joined. Resolving a pointer entry also moves the screen's
 * pointer and buttons and may queue PointerLeft ahead of the event. Forget drops both queued
 * events and pending entries for a destroyed window.
 */
#include "platform/backends/headless/input_script.h"

#include <utility>

#include "platform/ui/form.h"

namespace kiv {

void InputScript::Add(const InputEvent& e, Target target, TForm* form) {
  // The batching flag is copied now, so SetBatching affects only entries added after it; the
  // action slot stays empty.
  script_.push_back({e, form, target, batching_, {}});
}

void InputScript::Move(std::int32_t x, std::int32_t y, TShiftState shift) {
  // Moves carry mbLeft only to fill the button field; ResolvePointer sets no button for a move.
  Add({InputEvent::MouseMove, nullptr, x, y, mbLeft, shift, 0}, Target::Screen);
}
void InputScript::Press(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift) {
  Add({InputEvent::MouseDown, nullptr, x, y, button, shift, 0}, Target::Screen);
}
void InputScript::Release(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift) {
  Add({InputEvent::MouseUp, nullptr, x, y, button, shift, 0}, Target::Screen);
}
void InputScript::Move(TForm& form, std::int32_t x, std::int32_t y, TShiftState shift) {
  Add({InputEvent::MouseMove, nullptr, x, y, mbLeft, shift, 0}, Target::Form, &form);
}
void InputScript::Press(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                        TShiftState shift) {
  Add({InputEvent::MouseDown, nullptr, x, y, button, shift, 0}, Target::Form, &form);
}
void InputScript::Release(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                          TShiftState shift) {
  Add({InputEvent::MouseUp, nullptr, x, y, button, shift, 0}, Target::Form, &form);
}

void InputScript::KeyDown(std::uint16_t key, TShiftState shift) {
  Add({InputEvent::KeyDown, nullptr, 0, 0, mbLeft, shift, key}, Target::Focused);
}
void InputScript::KeyUp(std::uint16_t key, TShiftState shift) {
  Add({InputEvent::KeyUp, nullptr, 0, 0, mbLeft, shift, key}, Target::Focused);
}
void InputScript::Key(TForm& form, std::uint16_t key, TShiftState shift) {
  // Raw entries skip the focus lookup, so both key events go to this form's window even while
  // another window has the focus.
  Add({InputEvent::KeyDown, nullptr, 0, 0, mbLeft, shift, key}, Target::Raw, &form);
  Add({InputEvent::KeyUp, nullptr, 0, 0, mbLeft, shift, key}, Target::Raw, &form);
}

void InputScript::CloseWindow(TForm& form) {
  Add({InputEvent::Close, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw, &form);
}
void InputScript::Expose(TForm& form) {
  Add({InputEvent::Exposed, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw, &form);
}
void InputScript::MoveWindowTo(TForm& form, std::int32_t x, std::int32_t y) {
  Add({InputEvent::Moved, nullptr, x, y, mbLeft, 0, 0}, Target::System, &form);
}
void InputScript::Minimise(TForm& form) {
  Add({InputEvent::Hidden, nullptr, 0, 0, mbLeft, 0, 0}, Target::System, &form);
}
void InputScript::Restore(TForm& form) {
  Add({InputEvent::Shown, nullptr, 0, 0, mbLeft, 0, 0}, Target::System, &form);
}
void InputScript::Quit() { Add({InputEvent::Quit, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw); }
void InputScript::Push(const InputEvent& e) {
  // The window is stored as its form, so Resolve looks the window up again when the entry is
  // taken, and Forget can match the entry by form.
  Add(e, Target::Raw, e.window ? &e.window->Form() : nullptr);
}

void InputScript::Action(std::function<void()> action) {
  // Built without Add, so joined stays false whatever the batching flag is, and Poll stops at an
  // action.
  Entry entry;
  entry.target = Target::Action;
  entry.action = std::move(action);
  script_.push_back(std::move(entry));
}

// Resolution.

void InputScript::Resolve(const Entry& entry) {
  InputEvent e = entry.event;
  switch (entry.target) {
    case Target::Raw:
      if (entry.form) e.window = entry.form->Window();
      // A Raw entry whose form has no window by then is dropped; Quit alone needs no window.
      if (e.window || e.kind == InputEvent::Quit) ready_.push_back(e);
      return;
    case Target::System: ResolveSystem(entry); return;
    case Target::Action: entry.action(); return;
    case Target::Focused:
      // With nothing focused a key entry gives no event, and Wait goes on to the next entry.
      if (!screen_.Focused()) return;
      e.window = screen_.Focused();
      ready_.push_back(e);
      return;
    case Target::Screen:
    case Target::Form: ResolvePointer(entry); return;
  }
}

void InputScript::ResolvePointer(const Entry& entry) {
  InputEvent e = entry.event;
  // Coordinates may be anywhere in 32 bits; they saturate rather than wrap.
  if (entry.target == Target::Form) {
    // Client coordinates become screen ones with the form's position at resolution time: (10, 20)
    // in a form at (100, 50) becomes (110, 70).
    const TPoint at = VirtualScreen::PositionOf(*entry.form);
    e.x = SaturatingAdd(e.x, at.X);
    e.y = SaturatingAdd(e.y, at.Y);
  }
  // A press or release somewhere else comes after a move there, as from a real pointer.
  const TPoint pointer = screen_.Pointer();
  // The copied entry keeps its original coordinates and target, so the recursive call offsets them
  // the same way and, being a move, does not recurse again; its PointerLeft and MouseMove are
  // queued before this event.
  if (e.kind != InputEvent::MouseMove && (e.x != pointer.X || e.y != pointer.Y)) {
    Entry move = entry;
    move.event.kind = InputEvent::MouseMove;
    move.event.shift = 0;
    ResolvePointer(move);
  }
  const VirtualScreen::Crossing crossing = screen_.MovePointer({e.x, e.y});
  // Buttons change after the move, so the shift added below already shows a pressed button as held
  // and a released one as free.
  if (e.kind != InputEvent::MouseMove) screen_.SetButton(e.button, e.kind == InputEvent::MouseDown);
  // PointerLeft for the window left is queued ahead of the event for the new target.
  Left(crossing.left);
  // Over bare screen without a capture the event is dropped, though the pointer and buttons have
  // already changed.
  if (!crossing.target) return;
  e.window = crossing.target;
  const TPoint at = crossing.target->At();
  // Back to the target's client coordinates: (110, 70) over a window at (100, 50) gives (10, 20);
  // under a capture the result can lie outside the window.
  e.x = SaturatingSub(e.x, at.X);
  e.y = SaturatingSub(e.y, at.Y);
  e.shift = TShiftState(e.shift | screen_.Buttons());
  ready_.push_back(e);
}

// The window system changes a window at once and tells its program afterwards.
void InputScript::ResolveSystem(const Entry& entry) {
  InputEvent e = entry.event;
  // A hidden or windowless form gives no event and its window is not changed.
  VirtualScreen::Window* w = VirtualScreen::ShownOf(*entry.form);
  if (!w) return;
  e.window = w;
  if (e.kind == InputEvent::Moved) screen_.Drag(*w, {e.x, e.y});
  if (e.kind == InputEvent::Hidden) screen_.Minimise(*w);
  if (e.kind == InputEvent::Shown) screen_.Restore(*w);
  ready_.push_back(e);
  // Queued after the event itself, so the program hears of the change before the pointer leaves.
  Left(screen_.Settle());
}

void InputScript::Left(VirtualScreen::Window* w) {
  if (w) ready_.push_back({InputEvent::PointerLeft, w, 0, 0, mbLeft, 0, 0});
}

void InputScript::Interject(InputEvent::Kind kind, NativeWindow* window) {
  // Front of ready_, ahead of every resolved event still waiting, so the next Hand returns it.
  ready_.push_front({kind, window, 0, 0, mbLeft, 0, 0});
}

void InputScript::Forget(const NativeWindow& window) {
  // ready_ is purged by window and script_ by form; Screen and Focused entries carry no form and
  // are routed afresh when taken.
  std::erase_if(ready_, [&](const InputEvent& e) { return e.window == &window; });
  std::erase_if(script_, [&](const Entry& e) { return e.form == &window.Form(); });
}

// Taking events.

void InputScript::Take() {
  // Popped before resolving, so an action that adds or forgets entries works on a script that no
  // longer holds this one.
  const Entry entry = std::move(script_.front());
  script_.pop_front();
  Resolve(entry);
}

bool InputScript::Hand(InputEvent& e) {
  if (ready_.empty()) return false;
  e = ready_.front();
  ready_.pop_front();
  return true;
}

bool InputScript::Wait(InputEvent& e) {
  // An entry may give no event at all, so resolution continues until one does or the script runs
  // out.
  while (ready_.empty()) {
    if (script_.empty()) return false;
    Take();
  }
  return Hand(e);
}

bool InputScript::Poll(InputEvent& e) {
  while (ready_.empty() && !script_.empty() && script_.front().joined) Take();
  return Hand(e);
}

}  // namespace kiv
