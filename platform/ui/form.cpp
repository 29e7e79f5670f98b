#include "platform/ui/form.h"

#include <algorithm>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/backend.h"
#include "platform/ui/placement.h"

namespace kiv {

// Property writes, ownership of controls and the backing store first; then showing, the modal
// loop, and the routing of input to controls.

namespace {

bool Contains(const TRect& outer, const TRect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {
  font_.SetName("MS Sans Serif");
  font_.SetHeight(-11);
}

TForm::~TForm() = default;  // the window goes after the controls, hidden by its backend

AccessibleListener* TForm::Accessibility() const {
  return host_ ? host_->Accessibility() : nullptr;
}

kiv::GraphicsContext& TForm::Graphics() {
  if (host_) return host_->Graphics();
  if (!own_graphics_) own_graphics_ = std::make_unique<kiv::GraphicsContext>();
  return *own_graphics_;
}

void TForm::AttachWindow(Backend& backend) {
  if (visible_) throw EInvalidOperation("Cannot give a shown form a new window");
  const std::int32_t width = ClientWidth(), height = ClientHeight();
  window_.reset();
  // The form's own pixels go before the window's image comes (nothing of them is kept), so that
  // they are never held twice.
  store_ = &own_store_;
  scale_ = 1;
  own_store_ = Bitmap();
  own_width_ = width;
  own_height_ = height;
  window_ = backend.CreateWindow(*this, width, height);
  backend_ = &backend;
  // The window's image is the client size in device pixels; the client size stays logical.
  scale_ = std::max(window_->Scale(), 1);
  store_ = &window_->Image();
  unfilled_ = true;
  InvalidateArea(ClientRect());
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (window_ && visible_) window_->SetTitle(caption_);
}

void TForm::SetLeft(std::int32_t v) {
  if (v == left_) return;
  left_ = v;
  if (window_ && visible_) MoveWindow();
}

void TForm::SetTop(std::int32_t v) {
  if (v == top_) return;
  top_ = v;
  if (window_ && visible_) MoveWindow();
}

void TForm::KeepOnScreen() {
  if (!backend_) return;
  const TPoint at = KeepInside({left_, top_}, ClientWidth(), ClientHeight(), backend_->WorkArea());
  left_ = at.X;
  top_ = at.Y;
}

void TForm::MoveWindow() {
  KeepOnScreen();
  window_->Move({left_, top_});
}

void TForm::ResizeStore(std::int32_t width, std::int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (window_) {
    window_->SetSize(width, height);
    if (!visible_)
      unfilled_ = true;
    else
      Store().Fill(store_->Bounds(), ColorToRGB(color_));
  } else {
    // Pixels already made go; new ones of the form's colour come when asked for.
    own_store_ = Bitmap();
    own_width_ = width;
    own_height_ = height;
  }
  InvalidateArea(ClientRect());
}

Bitmap& TForm::Store() {
  if (!window_ && (own_store_.Width() != own_width_ || own_store_.Height() != own_height_))
    own_store_.Resize(own_width_, own_height_, ColorToRGB(color_));
  if (window_) window_->WillDraw();
  return *store_;
}

void TForm::SetClientWidth(std::int32_t v) {
  if (v != ClientWidth()) ResizeStore(v, ClientHeight());
}

void TForm::SetClientHeight(std::int32_t v) {
  if (v != ClientHeight()) ResizeStore(ClientWidth(), v);
}

void TForm::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  for (auto& control : controls_) control->FollowParent();
  InvalidateArea(ClientRect());
}

void TForm::SetFont(const TFont& f) {
  if (f == font_) return;
  font_.Assign(f);
  for (auto& control : controls_) control->FollowParent();
}

void TForm::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  AnnounceFocus();
  if (v) {
    // The pointer may rest on a control that lost its hover when the window was disabled.
    pointer_sync_ = true;
    return;
  }
  ReleaseCapture();
  ForgetPointer();
}

TControl& TForm::InsertControl(std::unique_ptr<TControl> control) {
  TControl& c = *control;
  controls_.push_back(std::move(control));
  c.SetParent(this);
  return c;
}

std::unique_ptr<TControl> TForm::RemoveControl(TControl& control) {
  const auto at = std::find_if(controls_.begin(), controls_.end(),
                               [&](const auto& c) { return c.get() == &control; });
  if (at == controls_.end()) return nullptr;
  std::unique_ptr<TControl> taken = std::move(*at);
  controls_.erase(at);
  if (hovered_ == &control) hovered_ = nullptr;
  if (captured_ == &control) ReleaseCapture();
  if (focused_ == &control) {
    focused_ = nullptr;
    if (Accessibility()) Accessibility()->FocusMoved(*this);
  }
  UpdateCursor();
  control.SetParent(nullptr);
  return taken;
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
  if (Accessibility()) Accessibility()->FocusMoved(*this);
}

// A window that is hidden or disabled takes no keys, so the cell focused in it is not focused for
// assistive technologies meanwhile; they hear of it whenever that changes.
void TForm::AnnounceFocus() {
  if (!Accessibility()) return;
  Accessibility()->FocusMoved(*this);
  if (!focused_) return;
  const std::int32_t cell = focused_->AccessibleFocusCell();
  if (cell >= 0) Accessibility()->CellChanged(*focused_, cell);
}

void TForm::InvalidateArea(const TRect& area) {
  dirty_ = Union(dirty_, Intersect(area, ClientRect()));
}

void TForm::AreaDrawn(const TRect& area) {
  // Most reports fall inside the last area: a button's face comes first, then its edges, its
  // pictogram and each glyph of its caption.
  if (!changed_.empty() && Contains(changed_.back(), area)) return;
  const TRect a = Intersect(area, store_->Bounds());
  // A repaint already counts its whole area as changed; drawing inside it adds nothing.
  if (a.IsEmpty() || Contains(repainting_, a)) return;
  // Drawing one button reports its area many times over (face, edges, pictogram, each glyph of
  // the caption). An area that overlaps the last one joins it, as presenting would join them
  // anyway, so the list stays a few entries long and needs no new memory from event to event.
  if (!changed_.empty() && !Intersect(changed_.back(), a).IsEmpty()) {
    changed_.back() = Union(changed_.back(), a);
    return;
  }
  changed_.push_back(a);
}

void TForm::CursorChanged(TControl& control) {
  if (&control == captured_ || (!captured_ && &control == hovered_)) UpdateCursor();
}

void TForm::RepaintDirty() {
  if (dirty_.IsEmpty()) return;
  const TRect area = dirty_;
  dirty_ = {};
  // The controls paint in logical pixels; the backing store and what is presented are device.
  const TRect device = ScaleRect(area, scale_);
  Store().Fill(device, ColorToRGB(color_));
  changed_.push_back(device);
  repainting_ = device;
  try {
    // By index: a Paint handler may add controls.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      TControl& c = *controls_[i];
      if (!c.Visible()) continue;
      const TRect part = Intersect(area, c.BoundsRect());
      if (part.IsEmpty()) continue;
      c.PaintArea(part.Offset(-c.Left(), -c.Top()));
    }
  } catch (...) {
    // The controls after the one that failed were not painted over the form's colour: the
    // whole area is repainted at the next turn.
    repainting_ = {};
    dirty_ = Union(dirty_, area);
    throw;
  }
  repainting_ = {};
}

std::vector<TRect> TForm::TakeChanged() { return std::exchange(changed_, {}); }

void TForm::TakeChanged(std::vector<TRect>& areas) {
  areas.clear();
  areas.swap(changed_);
}

// Showing and closing.

void TForm::Show() {
  if (visible_) return;
  if (position_ == poScreenCenter && !placed_ && backend_) {
    const TRect area = backend_->WorkArea();
    left_ = area.Left + (area.Width() - ClientWidth()) / 2;
    top_ = area.Top + (area.Height() - ClientHeight()) / 2;
  }
  placed_ = true;
  // Wherever the position came from (a description, the program, an owner's position that the
  // window system reported), the window opens where the user can see and reach it.
  KeepOnScreen();
  visible_ = true;
  // A modal showing's window stays above the main window, which the window system must not
  // raise over it.
  TForm* main = host_ ? host_->MainForm() : nullptr;
  const bool modal = host_ && host_->ActiveModal() == this;
  window_owner_ = modal && main != this ? main : nullptr;
  // The window's pixels are new on the screen: all of it is presented with the next repaint.
  InvalidateArea(ClientRect());
  if (window_) {
    // What the window shows before its first repaint: the form's colour.
    if (std::exchange(unfilled_, false)) Store().Fill(store_->Bounds(), ColorToRGB(color_));
    NativeWindow* owner = window_owner_ ? window_owner_->Window() : nullptr;
    window_->Show({{left_, top_}, caption_, owner});
  }
  // A dialog starts from the first control in tab order at every showing, so that Enter means
  // the same each time it opens.
  if (modal || !focused_ || !focused_->CanFocus()) {
    const auto tabs = TabList();
    SetFocusedControl(tabs.empty() ? nullptr : tabs.front());
  }
  AnnounceFocus();
  pointer_sync_ = true;
  if (host_) host_->StackingChanged(*this);
  if (Accessibility()) Accessibility()->WindowShown(*this, true);
}

void TForm::Hide() {
  if (!visible_) return;
  // Hidden before any handler runs: a handler that throws leaves no half-shown window, and one
  // that routes input or shows a window modally finds this one hidden.
  const bool had_pointer = hovered_ || captured_;
  visible_ = false;
  modal_ = false;
  changed_.clear();
  if (window_) {
    window_->Hide();
    // The shape that a control of this window set gives way to the arrow.
    if (had_pointer) window_->SetCursor(crArrow);
  }
  if (host_) host_->StackingChanged(*this);
  ReleaseCapture();
  ForgetPointer();
  AnnounceFocus();
  // A hidden window has no keyboard focus, whenever the window system says so.
  if (std::exchange(active_, false) && Accessibility())
    Accessibility()->WindowActivated(*this, false);
  if (Accessibility()) Accessibility()->WindowShown(*this, false);
}

void TForm::Close() {
  if (modal_) {
    modal_result_ = mrCancel;
  } else if (host_ && host_->MainForm() == this) {
    host_->Terminate();
  } else {
    Hide();
  }
}

TModalResult TForm::ShowModal() {
  if (visible_ || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  if (!host_) throw EInvalidOperation("ShowModal needs an application");
  return host_->RunModal(*this);
}

// Focus and tab order.

std::vector<TControl*> TForm::TabList(const TControl* also) const {
  std::vector<TControl*> list;
  for (const auto& c : controls_)
    if (c->CanFocus() || c.get() == also) list.push_back(c.get());
  // Controls without a tab order come after the numbered ones; ties keep creation order.
  std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
    const auto key = [](const TControl* c) {
      return c->TabOrder() < 0 ? INT32_MAX : c->TabOrder();
    };
    return key(a) < key(b);
  });
  return list;
}

// The focus goes on from a control that no longer takes it as a Tab from it would have taken it.
void TForm::FocusableChanged(TControl& control) {
  if (focused_ != &control || control.CanFocus()) return;
  const auto tabs = TabList(&control);
  const std::size_t n = tabs.size();
  const auto k = std::size_t(std::find(tabs.begin(), tabs.end(), &control) - tabs.begin());
  SetFocusedControl(n > 1 ? tabs[(k + 1) % n] : nullptr);
}

void TForm::SelectNext(bool forward) {
  const auto tabs = TabList();
  if (tabs.empty()) return;
  const auto at = std::find(tabs.begin(), tabs.end(), focused_);
  std::size_t i = 0;
  if (at == tabs.end()) {
    i = forward ? 0 : tabs.size() - 1;
  } else {
    const std::size_t n = tabs.size();
    const std::size_t k = std::size_t(at - tabs.begin());
    i = forward ? (k + 1) % n : (k + n - 1) % n;
  }
  SetFocusedControl(tabs[i]);
}

// Pointer routing.

TControl* TForm::ControlAt(std::int32_t x, std::int32_t y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const TControl& c = **it;
    if (c.Visible() && c.Enabled() && c.BoundsRect().Contains(x, y)) return it->get();
  }
  return nullptr;
}

// While a control holds the capture, only it hears of the pointer coming and going.
void TForm::TrackPointer(std::int32_t x, std::int32_t y) {
  TControl* under = ControlAt(x, y);
  if (captured_ && under != captured_) under = nullptr;
  SetHovered(under);
}

void TForm::SetHovered(TControl* control) {
  ++hover_requests_;
  if (control == hovered_) return;
  // The old control stops being hovered before it hears that it was left, and the new one
  // becomes hovered only as it hears MouseEnter: a leave handler that throws leaves no control
  // hovered that has not heard it come.
  if (TControl* old = std::exchange(hovered_, nullptr)) {
    const std::uint64_t request = hover_requests_;
    old->MouseLeave();
    // The leave handler may have moved the hover on or ended it (for example by a modal
    // showing, which disables this window): that request stands.
    if (hover_requests_ != request) {
      UpdateCursor();
      return;
    }
  }
  hovered_ = control;
  if (control) control->MouseEnter();
  UpdateCursor();
}

void TForm::PointerMoved(std::int32_t x, std::int32_t y, TShiftState shift) {
  pointer_ = {x, y};
  pointer_known_ = true;
  TrackPointer(x, y);
  TControl* target = captured_ ? captured_ : hovered_;
  if (!target) return;
  const TPoint p = target->ParentToClient(x, y);
  target->MouseMove(shift, p.X, p.Y);
}

void TForm::ForgetPointer() {
  pointer_known_ = false;
  SetHovered(nullptr);
}

void TForm::ResyncPointer() {
  if (captured_) return;
  ForgetPointer();
  pointer_sync_ = true;
}

void TForm::SyncPointer() {
  if (!std::exchange(pointer_sync_, false)) return;
  // While a control holds the capture the pointer's moves reach it anyway.
  if (!visible_ || !enabled_ || captured_) return;
  TPoint screen;
  NativeWindow* window = nullptr;
  if (!backend_ || !window_ || !backend_->QueryPointer(screen, window)) return;
  if (window != window_.get()) {
    ForgetPointer();
    return;
  }
  const TPoint at{SaturatingSub(screen.X, left_), SaturatingSub(screen.Y, top_)};
  if (pointer_known_ && at == pointer_) return;  // the controls know already
  PointerMoved(at.X, at.Y, 0);
}

void TForm::ReleaseCapture() {
  if (!captured_) return;
  captured_ = nullptr;
  if (window_) window_->Capture(false);
  UpdateCursor();
}

void TForm::UpdateCursor() {
  if (!visible_) return;
  if (!window_) return;
  const TControl* source = captured_ ? captured_ : hovered_;
  const TCursor cursor = source ? source->Cursor() : crDefault;
  window_->SetCursor(cursor == crDefault ? crArrow : cursor);
}

void TForm::HandleInput(const InputEvent& e) {
  if (e.kind == InputEvent::Exposed) {
    InvalidateArea(ClientRect());
    return;
  }
  if (e.kind >= InputEvent::Moved) {
    HandleWindowChange(e);
    return;
  }
  if (!visible_ || !enabled_) return;  // a disabled window takes no input
  // The window system sends a move before a press or release at a new position; one that did not
  // come (or came while the window was disabled) is made up, since the controls act on the button
  // that a move made hot.
  if ((e.kind == InputEvent::MouseDown || e.kind == InputEvent::MouseUp) &&
      (!pointer_known_ || pointer_ != TPoint{e.x, e.y})) {
    const TShiftState bit = ButtonShift(e.button);
    PointerMoved(
        e.x, e.y,
        TShiftState(e.kind == InputEvent::MouseDown ? e.shift & ~(bit | ssDouble) : e.shift | bit));
    if (!visible_ || !enabled_) return;
  }
  switch (e.kind) {
    case InputEvent::Close: Close(); return;
    case InputEvent::PointerLeft: ForgetPointer(); return;
    case InputEvent::KeyDown:
      if (e.key) HandleKey(e.key, e.shift);
      return;
    case InputEvent::MouseMove: PointerMoved(e.x, e.y, e.shift); return;
    case InputEvent::MouseDown: {
      TrackPointer(e.x, e.y);
      TControl* target = captured_ ? captured_ : hovered_;
      if (!target) return;
      if (e.button == mbLeft && !captured_) {
        captured_ = target;
        if (window_) window_->Capture(true);
      }
      if (e.button == mbLeft && target->CanFocus()) SetFocusedControl(target);
      const TPoint p = target->ParentToClient(e.x, e.y);
      target->MouseDown(e.button, e.shift, p.X, p.Y);
      return;
    }
    case InputEvent::MouseUp: {
      if (!captured_) TrackPointer(e.x, e.y);
      TControl* target = captured_ ? captured_ : hovered_;
      if (e.button == mbLeft && captured_) ReleaseCapture();
      if (target) {
        const TPoint p = target->ParentToClient(e.x, e.y);
        target->MouseUp(e.button, e.shift, p.X, p.Y);
      }
      // Without the capture, the control under the pointer hears that it is there again.
      if (visible_ && enabled_) TrackPointer(e.x, e.y);
      return;
    }
    default: return;
  }
}

// What the window system did by itself. None of it is handed back to the backend: the window is
// already where the event says.
void TForm::HandleWindowChange(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Moved:
      if (!visible_ || (e.x == left_ && e.y == top_)) return;
      left_ = e.x;
      top_ = e.y;
      // A pointer that rested is now elsewhere in the client area.
      pointer_known_ = false;
      pointer_sync_ = true;
      return;
    case InputEvent::FocusGained:
    case InputEvent::FocusLost:
      if (active_ == (e.kind == InputEvent::FocusGained)) return;
      active_ = e.kind == InputEvent::FocusGained;
      if (Accessibility()) Accessibility()->WindowActivated(*this, active_);
      return;
    case InputEvent::Hidden:
      // Unmapped or minimised from outside: the form stays shown (a modal showing goes on) and the
      // user brings the window back, but nothing of it is under the pointer meanwhile.
      if (!visible_) return;
      ReleaseCapture();
      ForgetPointer();
      return;
    case InputEvent::Shown:
      if (visible_) pointer_sync_ = true;
      return;
    default: return;
  }
}

void TForm::HandleKey(std::uint16_t key, TShiftState shift) {
  if (key == Key::F4 && (shift & ssAlt)) {
    Close();
    return;
  }
  if (key == Key::Tab) {
    SelectNext((shift & ssShift) == 0);
    return;
  }
  // Escape clicks the cancel button; Enter clicks the default button unless a control has the
  // focus (a button, or a grid whose host made it focusable), which then takes Enter itself.
  const bool control_focused = focused_ && focused_->CanFocus();
  if (key == Key::Escape || (key == Key::Return && !control_focused)) {
    for (const auto& c : controls_)
      if (c->Visible() && c->Enabled() && c->DialogKey(key)) return;
  }
  if (focused_) focused_->KeyDown(key, shift);
}

}  // namespace kiv
