#include "platform/ui/application.h"

#include <algorithm>

#include "platform/ui/bind.h"
#include "platform/ui/key_snooper.h"

namespace kiv {

namespace {

// Joins overlapping rectangles until none overlap, so that no pixel is presented twice.
void Merge(std::vector<TRect>& areas) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (Intersect(areas[i], areas[j]).IsEmpty()) continue;
        areas[i] = Union(areas[i], areas[j]);
        areas.erase(areas.begin() + std::ptrdiff_t(j));
        joined = true;
        break;
      }
    }
  }
}

}  // namespace

TApplication* ApplicationOf(const TControl* control) {
  return control && control->Parent() ? control->Parent()->App() : nullptr;
}

HandlerRunning::HandlerRunning(TApplication* app) : app_(app) {
  if (app_) ++app_->handlers_running_;
}

HandlerRunning::~HandlerRunning() {
  if (app_) --app_->handlers_running_;
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // The windows go in any case; an error from a handler that heard of the hiding has no caller
  // left to take it.
  try {
    DestroyForms();
  } catch (...) {
  }
}

void TApplication::Initialize() { terminated_ = false; }

void TApplication::SetBackend(Backend* backend) {
  backend_ = backend;
  if (!backend_) return;
  if (!icon_.empty()) backend_->SetIcon(icon_);
  if (main_form_ && !main_form_->Window())
    backend_->FitMainWindow(main_form_->ClientWidth(), main_form_->ClientHeight());
  for (const auto& f : forms_)
    if (!f->Window()) f->AttachWindow(*backend_);
}

void TApplication::StackingChanged(const TForm& changed) {
  for (const auto& f : forms_)
    if (f.get() != &changed && f->Visible()) f->PointerMayHaveChanged();
}

void TApplication::SetIcon(kiv::WindowIcon icon) {
  kiv::CheckedIcon(icon);
  icon_ = std::move(icon);
  if (backend_) backend_->SetIcon(icon_);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  form->host_ = this;
  if (backend_ && !main_form_) backend_->FitMainWindow(form->ClientWidth(), form->ClientHeight());
  if (backend_) form->AttachWindow(*backend_);
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (!main_form_) return;
  main_form_->Show();
  // A window manager gives a new window the focus; without one the program takes it, so that
  // its keys and its active window are there from the start.
  if (main_form_->Visible() && main_form_->Window()) main_form_->Window()->Focus();
  Flush();
  while (!terminated_ && main_form_) {
    if (!ProcessMessages(true)) break;
  }
}

// What one modal showing changed, to be undone when it ends.
struct TApplication::Showing {
  TForm& form;
  std::vector<TForm*> disabled;    // the windows that it disabled
  bool form_was_disabled = false;  // by an outer showing, whose end enables it again
};

TModalResult TApplication::RunModal(TForm& form) {
  const bool showing_already =
      std::find(modal_stack_.begin(), modal_stack_.end(), &form) != modal_stack_.end();
  if (form.Visible() || form.Modal() || showing_already)
    throw EInvalidOperation("Cannot make a visible window modal");
  form.SetModalResult(mrNone);
  Showing showing{form, {}, !form.Enabled()};
  modal_stack_.push_back(&form);
  std::exception_ptr error;
  try {
    form.SetEnabled(true);
    // By index, and each window listed before it is disabled: disabling tells its hovered
    // control that the pointer left, and that handler may throw or open another window.
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      TForm* f = forms_[i].get();
      if (f == &form || !f->Enabled()) continue;
      showing.disabled.push_back(f);
      f->SetEnabled(false);
    }
    form.Show();
    // The dialog's keys must reach it also where no window manager gives it the focus.
    if (form.Window()) form.Window()->Focus();
    form.modal_ = true;
    while (form.ModalResult() == mrNone) {
      // The input ended, the application is ending, or the form was hidden under the loop.
      if (!ProcessMessages(true) || terminated_ || !form.modal_) {
        if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  EndShowing(showing, error);
  return form.ModalResult();
}

// Plain code after the loop rather than a destructor: the steps run handlers (the hiding tells
// the hovered control that the pointer left), which may throw. Every step runs whatever the
// others do; the loop's error, or else the first step's, is thrown at the end.
void TApplication::EndShowing(const Showing& showing, std::exception_ptr error) {
  const auto step = [&error](auto&& run) {
    try {
      run();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  };
  TForm& form = showing.form;
  step([&] { form.Hide(); });
  form.modal_ = false;
  const auto it = std::find(modal_stack_.begin(), modal_stack_.end(), &form);
  if (it != modal_stack_.end()) modal_stack_.erase(it);
  // Hidden, the form has no hovered control left to tell.
  if (showing.form_was_disabled) step([&] { form.SetEnabled(false); });
  for (TForm* f : showing.disabled) step([&] { f->SetEnabled(true); });
  step([&] {
    TForm* owner = ActiveModal() ? ActiveModal() : MainForm();
    if (owner && owner->Visible() && owner->Window()) owner->Window()->Focus();
  });
  if (error) std::rethrow_exception(error);
}

bool TApplication::ShouldYield() const {
  const TForm* modal = ActiveModal();
  return terminated_ || (modal && modal->ModalResult() != mrNone);
}

void TApplication::RunQueued() {
  if (queued_.empty()) return;
  std::vector<std::function<void()>> running;
  running.swap(queued_);
  for (std::size_t i = 0; i < running.size(); ++i) {
    try {
      const HandlerRunning mark(this);
      running[i]();
    } catch (...) {
      // What had not run yet still runs, at the next turn.
      queued_.insert(queued_.begin(),
                     std::make_move_iterator(running.begin() + std::ptrdiff_t(i + 1)),
                     std::make_move_iterator(running.end()));
      throw;
    }
  }
}

bool TApplication::ProcessMessages(bool wait) {
  DestroyDoomed();
  const bool more = Turn(wait);
  DestroyDoomed();
  return more;
}

bool TApplication::Turn(bool wait) {
  if (!backend_) return false;
  // Queued work may end a modal showing or the application, as an event may.
  RunQueued();
  if (ShouldYield()) {
    Flush();
    return true;
  }
  InputEvent e;
  if (wait) {
    // Whatever is dirty is painted before the loop blocks: the screen is up to date whenever
    // no input is waiting.
    if (!backend_->PollEvent(e)) {
      Flush();
      switch (backend_->Wait(e, sources_)) {
        case Backend::wrEnded: return false;
        case Backend::wrWoken: return true;  // a source dispatched; its work runs at the next turn
        case Backend::wrEvent: break;
      }
    }
  } else if (!backend_->PollEvent(e)) {
    Flush();
    return true;
  }
  // A modal loop looks at its ModalResult after each event, so events after the one that ended
  // a showing wait for the loop that is left.
  for (;;) {
    Dispatch(e);
    Present(false);
    if (ShouldYield() || !backend_->PollEvent(e)) break;
  }
  Flush();
  return true;
}

void TApplication::Dispatch(const InputEvent& e) {
  if (e.kind == InputEvent::Quit) {
    Terminate();
    return;
  }
  if (!e.window) return;
  // The routing goes on inside the form after the control's code returns.
  const HandlerRunning mark(this);
  if ((e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp) && key_snooper_ &&
      key_snooper_->Snoop(e))
    return;
  e.window->Form().HandleInput(e);
}

void TApplication::Flush() { Present(true); }

void TApplication::Present(bool repaint) {
  // By index: a repaint may show a window.
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    TForm& form = *forms_[i];
    if (!form.Visible()) {
      form.TakeChanged(presenting_);  // nothing of a hidden window reaches the screen
      continue;
    }
    if (repaint) {
      const HandlerRunning mark(this);
      // After the repaint, which may forget a hot button; what the move draws is repainted too.
      form.RepaintDirty();
      form.SyncPointer();
      if (!form.Visible()) continue;
      form.RepaintDirty();
    }
    // The list is handed back and forth between the form and the loop: no memory per event.
    form.TakeChanged(presenting_);
    Merge(presenting_);
    if (!presenting_.empty() && form.Window()) form.Window()->Present(presenting_);
  }
}

void TApplication::DestroyForms() {
  // Hiding may notify controls, whose handlers may reach other forms: all still exist then.
  std::exception_ptr error;
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    try {
      (*it)->Hide();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  main_form_ = nullptr;
  // Code that raised the running handler, or a modal loop, still holds a form or a control.
  if (handlers_running_ > 0 || !modal_stack_.empty())
    doomed_ = forms_.size();
  else
    DestroyFirst(forms_.size());
  if (error) std::rethrow_exception(error);
}

void TApplication::DestroyDoomed() {
  if (doomed_ == 0 || handlers_running_ > 0 || !modal_stack_.empty()) return;
  // A handler may have shown one of them again since.
  std::exception_ptr error;
  for (std::size_t i = doomed_; i-- > 0;) {
    try {
      forms_[i]->Hide();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  DestroyFirst(doomed_);
  if (error) std::rethrow_exception(error);
}

// Last to first, as they were hidden. The list's memory comes first: if there is none, nothing
// has changed and the forms wait for the next turn.
void TApplication::DestroyFirst(std::size_t count) {
  std::vector<std::unique_ptr<TForm>> going;
  going.reserve(count);
  doomed_ = 0;
  for (std::size_t i = 0; i < count; ++i) going.push_back(std::move(forms_[i]));
  forms_.erase(forms_.begin(), forms_.begin() + std::ptrdiff_t(count));
  while (!going.empty()) going.pop_back();
}

}  // namespace kiv
