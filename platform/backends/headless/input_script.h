#pragma once
// The headless backend's input: a script of entries that tests push, resolved into input events
// on the virtual screen when the loop takes them, not when they are pushed. A click scripted
// after a button that opens a dialog lands on the dialog if the dialog is there by then.
//
// Pointer entries carry screen coordinates, or coordinates in a form's client area (turned into
// screen coordinates with the form's position at that moment). The pointer goes to the topmost
// shown window under it, or to the capturing window while a left press is held; a move off a
// window first gives that window PointerLeft, and a press or release away from the pointer's
// position comes after a move there. Key entries without a form go to the focused window.
//
// Each entry is a separate arrival: the loop repaints and presents between two entries, as it
// would between two real inputs. Entries pushed while batching is on arrive together with the
// entry before them (Poll hands them out without a turn of the loop in between).

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/backends/headless/virtual_screen.h"
#include "platform/ui/input.h"

namespace kiv {

class TForm;

class InputScript {
 public:
  explicit InputScript(VirtualScreen& screen) : screen_(screen) {}

  // The pointer, in screen coordinates or in a form's client coordinates.
  void Move(std::int32_t x, std::int32_t y, TShiftState shift);
  void Press(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift);
  void Release(std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift);
  void Move(TForm& form, std::int32_t x, std::int32_t y, TShiftState shift);
  void Press(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift);
  void Release(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button, TShiftState shift);
  // Keys, to the focused window or to a given one.
  void KeyDown(std::uint16_t key, TShiftState shift);
  void KeyUp(std::uint16_t key, TShiftState shift);
  void Key(TForm& form, std::uint16_t key, TShiftState shift);  // KeyDown then KeyUp
  // The window system's own requests.
  void CloseWindow(TForm& form);
  void Expose(TForm& form);
  void MoveWindowTo(TForm& form, std::int32_t x, std::int32_t y);
  void Minimise(TForm& form);
  void Restore(TForm& form);
  void Quit();
  // An event exactly as given, not routed.
  void Push(const InputEvent& e);
  // A function run when the loop reaches it.
  void Action(std::function<void()> action);
  void SetBatching(bool on) { batching_ = on; }
  std::size_t Pending() const { return script_.size() + ready_.size(); }

  // The next event: Wait resolves entries until one gives an event (false at the end of the
  // script); Poll only takes the entries that arrive together with the last one.
  bool Wait(InputEvent& e);
  bool Poll(InputEvent& e);
  // An event that the screen raises now, ahead of everything resolved.
  void Interject(InputEvent::Kind kind, NativeWindow* window);
  // The window was destroyed: no event or entry may reach it.
  void Forget(const NativeWindow& window);

 private:
  // Where an entry goes: pointer entries in screen or form coordinates, keys to the focused
  // window, anything else as it is.
  enum class Target : Byte { Screen, Form, Focused, Raw, Action, System };
  struct Entry {
    InputEvent event;
    TForm* form = nullptr;  // the window's form, for Form, Raw and System entries
    Target target = Target::Screen;
    bool joined = false;
    std::function<void()> action;  // Target::Action only
  };

  void Add(const InputEvent& e, Target target, TForm* form = nullptr);
  void Take();  // resolves the first entry
  void Resolve(const Entry& entry);
  void ResolvePointer(const Entry& entry);
  void ResolveSystem(const Entry& entry);
  void Left(VirtualScreen::Window* w);  // PointerLeft, when there is such a window
  bool Hand(InputEvent& e);

  VirtualScreen& screen_;
  std::deque<Entry> script_;
  std::deque<InputEvent> ready_;  // resolved, waiting to be taken
  bool batching_ = false;
};

}  // namespace kiv
