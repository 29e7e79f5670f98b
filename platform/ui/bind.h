#pragma once
// Binding and raising of events. Events are std::function slots, assigned once when a window is
// loaded and raised with "if assigned, call".

#include <functional>
#include <utility>

namespace kiv {

class TApplication;
class TControl;

// The application whose window holds the control (through its parent); null for none.
TApplication* ApplicationOf(const TControl* control);

// Marks code of the host running inside an operation of the platform or a control, for as long as
// it lives: the application's count of them tells DestroyForms whether it may destroy now.
// Without an application (a control on an offscreen host) there are no windows to keep.
class HandlerRunning {
 public:
  explicit HandlerRunning(TApplication* app);
  ~HandlerRunning();
  HandlerRunning(const HandlerRunning&) = delete;
  HandlerRunning& operator=(const HandlerRunning&) = delete;

 private:
  TApplication* app_;
};

// Binds a member function to an object as an event handler. The lambda captures only the object
// pointer, so std::function stores it inline and nothing is allocated per event.
template <auto Method, class T> auto Bind(T* self) {
  return [self](auto&&... a) { (self->*Method)(std::forward<decltype(a)>(a)...); };
}

// Raises an event if its slot is assigned. The call goes to a copy of the slot: a handler may
// assign a new handler to its own slot, or empty it, while it runs, and calling the slot itself
// would destroy the running handler under it. A handler bound with Bind, or any lambda that
// captures a pointer or two, is stored inline, so the copy allocates nothing. A handler works on
// state it points to, not on state it holds: what a mutable lambda changes in itself is lost.
//
// While a handler runs, the application destroys no window (TApplication::DestroyForms hides them
// then, and destroys them when the loop is back at its top): the operation that raised the event
// goes on with its object after the handler returns.
//
// The first argument is the control that raises the event (its Sender): its application is the
// one whose windows are kept, taken before the handler runs, which may move the control.
template <class... Params, class Sender, class... Args>
void Raise(const std::function<void(Params...)>& slot, Sender* sender, Args&&... args) {
  if (!slot) return;
  const std::function<void(Params...)> running = slot;
  const HandlerRunning mark(ApplicationOf(sender));
  running(sender, std::forward<Args>(args)...);
}

}  // namespace kiv
