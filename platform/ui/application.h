#pragma once
// TApplication: owns the windows, runs the event loop. A program may make several, one after
// the other or side by side; each has its own forms, loop and graphics context.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/form.h"

namespace kiv {

class KeySnooper;  // key_snooper.h

class TApplication : public TComponent, public FormHost {
 public:
  // The backend must outlive it: its destruction hides the windows that are still shown.
  TApplication();
  ~TApplication() override;

  // Borrowed. Forms taken from now on get their windows from it, and so do the forms taken
  // before that have none yet.
  void SetBackend(Backend* backend);
  Backend* GetBackend() const { return backend_; }
  // What the application's forms draw text and figures with. It outlives the forms.
  kiv::GraphicsContext& Graphics() override { return graphics_; }
  TApplication* App() override { return this; }

  void Initialize();
  // The icon of the program's windows, which the backend shows (window_icon.h); a program that
  // gives none has none. Windows made after the call have it: set it before creating the forms.
  // An icon that CheckedIcon refuses throws std::invalid_argument and leaves the one before.
  void SetIcon(kiv::WindowIcon icon);
  // The program's name, as assistive technologies show it.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  // Creates a form of class T and stores it in `ref`. The first form created is the main form.
  template <class T> void CreateForm(T*& ref) {
    auto form = std::make_unique<T>(this);
    ref = form.get();
    AddForm(std::move(form));
  }
  // Shows the main form and runs the loop until the application is terminated or its windows
  // are destroyed.
  void Run();
  void Terminate() override { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  TForm* MainForm() const override { return main_form_; }
  const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

  // One turn of the loop: handles every waiting event, presenting what each one drew directly
  // after it, then repaints the dirty forms and presents them. It stops taking events early when
  // the innermost modal showing has its ModalResult or the application is terminated. Blocks
  // for the first event when `wait` is true. Returns false when no more input will come.
  bool ProcessMessages(bool wait);
  // Repaints every dirty form and presents what changed.
  void Flush();

  // Sources of events that the loop serves beside the window system, while they are added
  // (borrowed). The backend's wait watches them too.
  void AddLoopSource(LoopSource* source) { sources_.push_back(source); }
  void RemoveLoopSource(LoopSource* source) { std::erase(sources_, source); }
  const LoopSources& Sources() const { return sources_; }

  // Work that must not run inside its caller (an assistive technology's request, which wants its
  // answer at once while the work may run a modal window): it runs at the loop's next turn, in
  // the order queued, before the loop waits again.
  void Queue(std::function<void()> work) { queued_.push_back(std::move(work)); }
  bool HasQueued() const { return !queued_.empty(); }
  // Runs what was queued until now; work queued meanwhile waits for the next turn.
  void RunQueued();

  // Hears of the forms' and controls' changes for assistive technologies (borrowed; null:
  // nobody listens).
  void SetAccessibility(AccessibleListener* listener) { accessibility_ = listener; }
  AccessibleListener* Accessibility() const override { return accessibility_; }

  // Hears every key before the windows and may take it (borrowed; null: nobody).
  void SetKeySnooper(KeySnooper* snooper) { key_snooper_ = snooper; }
  KeySnooper* GetKeySnooper() const { return key_snooper_; }

  // Hides the forms, then destroys them (both in reverse creation order). Every form is hidden
  // and destroyed even when a handler throws; the first error is thrown afterwards.
  // Called while a handler runs (an event of a control, a repaint, an input event's routing,
  // queued work) or while a modal showing runs, it hides the forms at once and leaves them
  // listed; ProcessMessages destroys them when it returns with no handler running and no modal
  // showing left. The operation that raised the handler goes on with objects that still exist,
  // and a modal showing of one of them ends with mrCancel. Forms created meanwhile stay.
  void DestroyForms();

  // A modal showing of `form`, which TForm::ShowModal runs: sets its ModalResult to mrNone,
  // disables the other enabled windows, shows the form and runs the loop until the ModalResult
  // is set (mrCancel when the input ends, the application is terminated or the form is hidden).
  // Then, even when a handler threw: hides the form, ends the showing, enables exactly the
  // windows that the showing disabled and gives the focus back to the window below. An error
  // from the loop is thrown after that; otherwise the first error from ending the showing.
  TModalResult RunModal(TForm& form) override;
  // The innermost modal showing. Once its form has a ModalResult, ProcessMessages stops taking
  // further events, which wait for the loop that is left.
  TForm* ActiveModal() const override {
    return modal_stack_.empty() ? nullptr : modal_stack_.back();
  }
  // Tells the other shown forms to look for the window under the resting pointer again.
  void StackingChanged(const TForm& changed) override;

 private:
  friend class HandlerRunning;  // counts handlers_running_

  struct Showing;
  // Destroys the forms that DestroyForms left for later, once nothing runs that may use them.
  void DestroyDoomed();
  void DestroyFirst(std::size_t count);
  bool Turn(bool wait);
  void EndShowing(const Showing& showing, std::exception_ptr error);
  void AddForm(std::unique_ptr<TForm> form);
  void Dispatch(const InputEvent& e);
  bool ShouldYield() const;
  void Present(bool repaint);

  kiv::GraphicsContext graphics_;  // declared first: it goes after the forms
  Backend* backend_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  std::vector<TForm*> modal_stack_;
  std::vector<TRect> presenting_;  // the areas of the form being presented
  std::vector<std::function<void()>> queued_;
  LoopSources sources_;
  std::string title_;
  kiv::WindowIcon icon_;
  KeySnooper* key_snooper_ = nullptr;
  AccessibleListener* accessibility_ = nullptr;
  std::int32_t handlers_running_ = 0;
  std::size_t doomed_ = 0;  // the first doomed_ forms are hidden and wait to be destroyed
};

}  // namespace kiv
