#include "platform/ui/form.h"

#include <algorithm>
#include <utility>

// Property writes, ownership of controls and the backing store. Showing, modal loops and input
// routing live further down.

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {
  font_.SetName("MS Sans Serif");
  font_.SetHeight(-11);
}

TForm::~TForm() = default;

void TForm::SetCaption(std::string caption) { caption_ = std::move(caption); }

void TForm::SetLeft(std::int32_t v) { left_ = v; }

void TForm::SetTop(std::int32_t v) { top_ = v; }

void TForm::SetClientWidth(std::int32_t v) {
  if (v == store_.Width()) return;
  store_.Resize(std::max(v, 0), store_.Height(), ColorToRGB(color_));
  InvalidateArea(store_.Bounds());
}

void TForm::SetClientHeight(std::int32_t v) {
  if (v == store_.Height()) return;
  store_.Resize(store_.Width(), std::max(v, 0), ColorToRGB(color_));
  InvalidateArea(store_.Bounds());
}

void TForm::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  for (auto& control : controls_) control->FollowParent();
  InvalidateArea(store_.Bounds());
}

void TForm::SetFont(const TFont& f) {
  if (f == font_) return;
  font_.Assign(f);
  for (auto& control : controls_) control->FollowParent();
}

void TForm::SetEnabled(bool v) { enabled_ = v; }

TControl& TForm::InsertControl(std::unique_ptr<TControl> control) {
  TControl& c = *control;
  controls_.push_back(std::move(control));
  c.SetParent(this);
  return c;
}

TControl* TForm::FindControl(std::string_view name) const {
  for (const auto& c : controls_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

void TForm::SetFocusedControl(TControl* control) {
  if (focused_ == control) return;
  TControl* old = focused_;
  focused_ = control;
  if (old) old->FocusChanged(false);
  if (focused_) focused_->FocusChanged(true);
}

void TForm::InvalidateArea(const TRect& area) {
  dirty_ = Union(dirty_, Intersect(area, store_.Bounds()));
}

void TForm::AreaDrawn(const TRect& area) {
  const TRect a = Intersect(area, store_.Bounds());
  if (!a.IsEmpty()) changed_.push_back(a);
}

void TForm::CursorChanged(TControl&) {}

void TForm::RepaintDirty() {
  if (dirty_.IsEmpty()) return;
  const TRect area = dirty_;
  dirty_ = {};
  store_.Fill(area, ColorToRGB(color_));
  changed_.push_back(area);
  for (auto& c : controls_) {
    if (!c->Visible()) continue;
    const TRect part = Intersect(area, c->BoundsRect());
    if (part.IsEmpty()) continue;
    c->PaintArea(part.Offset(-c->Left(), -c->Top()));
  }
}

std::vector<TRect> TForm::TakeChanged() { return std::exchange(changed_, {}); }

// Placeholders for showing and input, completed with the event loop.
void TForm::Show() { visible_ = true; }
void TForm::Hide() { visible_ = false; }
void TForm::Close() { modal_result_ = mrCancel; }
TModalResult TForm::ShowModal() { return modal_result_; }
void TForm::HandleInput(const InputEvent&) {}
TControl* TForm::ControlAt(std::int32_t, std::int32_t) const { return nullptr; }
void TForm::SetHovered(TControl*) {}
