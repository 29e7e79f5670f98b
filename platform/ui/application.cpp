#include "platform/ui/application.h"

#include <algorithm>

TApplication* Application = nullptr;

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

TApplication::TApplication() : TComponent(nullptr) {
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  DestroyForms();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() { terminated_ = false; }

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  if (!main_form_) main_form_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::EndModal(TForm& form) {
  const auto it = std::find(modal_stack_.begin(), modal_stack_.end(), &form);
  if (it != modal_stack_.end()) modal_stack_.erase(it);
}

void TApplication::Run() {
  if (!main_form_) return;
  main_form_->Show();
  Flush();
  while (!terminated_) {
    if (!ProcessMessages(true)) break;
  }
}

bool TApplication::ShouldYield() const {
  const TForm* modal = ActiveModal();
  return terminated_ || (modal && modal->ModalResult() != mrNone);
}

bool TApplication::ProcessMessages(bool wait) {
  if (!backend_) return false;
  InputEvent e;
  if (wait) {
    // Whatever is dirty is painted before the loop blocks: the screen is up to date whenever
    // no input is waiting.
    if (!backend_->PollEvent(e)) {
      Flush();
      if (!backend_->WaitEvent(e)) return false;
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
  // Events for windows that are gone are dropped.
  const bool known =
      std::any_of(forms_.begin(), forms_.end(), [&](const auto& f) { return f.get() == e.form; });
  if (known) e.form->HandleInput(e);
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
      // After the repaint, which may forget a hot button; what the move draws is repainted too.
      form.RepaintDirty();
      form.SyncPointer();
      if (!form.Visible()) continue;
      form.RepaintDirty();
    }
    // The list is handed back and forth between the form and the loop: no memory per event.
    form.TakeChanged(presenting_);
    Merge(presenting_);
    if (!presenting_.empty() && backend_) backend_->Present(form, presenting_);
  }
}

void TApplication::DestroyForms() {
  // Hiding may notify controls, whose handlers may reach other forms: all still exist then.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->Hide();
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
  modal_stack_.clear();
}
