#include "platform/backends/headless/headless_backend.h"

#include <algorithm>

#include "platform/graphics/png.h"

namespace {

TRect ScreenBounds(const TForm& form, TPoint at) {
  return {at.X, at.Y, SaturatingAdd(at.X, form.ClientWidth()),
          SaturatingAdd(at.Y, form.ClientHeight())};
}

// Copies the part of `area` (source coordinates) that lies in both bitmaps, to `at` in `dst`.
void Blit(const Bitmap& src, const TRect& area, Bitmap& dst, TPoint at) {
  // A window far off the screen: nothing to copy, and its offset must not overflow below.
  if (std::int64_t(at.X) + src.Width() <= 0 || at.X >= dst.Width() ||
      std::int64_t(at.Y) + src.Height() <= 0 || at.Y >= dst.Height())
    return;
  TRect r = Intersect(area, src.Bounds());
  r = Intersect(r.Offset(at.X, at.Y), dst.Bounds()).Offset(-at.X, -at.Y);
  if (r.IsEmpty()) return;
  for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
    const PixelValue* from = src.Row(y) + r.Left;
    PixelValue* to = dst.Row(y + at.Y) + r.Left + at.X;
    if (src.Order() == dst.Order()) {
      std::copy(from, from + r.Width(), to);
    } else {
      for (std::int32_t x = 0; x < r.Width(); ++x) to[x] = SwapRedBlue(from[x]);
    }
  }
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::int32_t screen_width, std::int32_t screen_height)
    : screen_width_(screen_width), screen_height_(screen_height) {}

// The script.

void HeadlessBackend::Add(const InputEvent& e, Target target) {
  script_.push_back({e, target, batching_, {}});
}

void HeadlessBackend::Move(std::int32_t x, std::int32_t y, TShiftState shift) {
  Add({InputEvent::MouseMove, nullptr, x, y, mbLeft, shift, 0}, Target::Screen);
}
void HeadlessBackend::Press(std::int32_t x, std::int32_t y, TMouseButton button,
                            TShiftState shift) {
  Add({InputEvent::MouseDown, nullptr, x, y, button, shift, 0}, Target::Screen);
}
void HeadlessBackend::Release(std::int32_t x, std::int32_t y, TMouseButton button,
                              TShiftState shift) {
  Add({InputEvent::MouseUp, nullptr, x, y, button, shift, 0}, Target::Screen);
}
void HeadlessBackend::Click(std::int32_t x, std::int32_t y, TMouseButton button) {
  Press(x, y, button);
  Release(x, y, button);
}
void HeadlessBackend::Move(TForm& form, std::int32_t x, std::int32_t y, TShiftState shift) {
  Add({InputEvent::MouseMove, &form, x, y, mbLeft, shift, 0}, Target::Form);
}
void HeadlessBackend::Press(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                            TShiftState shift) {
  Add({InputEvent::MouseDown, &form, x, y, button, shift, 0}, Target::Form);
}
void HeadlessBackend::Release(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                              TShiftState shift) {
  Add({InputEvent::MouseUp, &form, x, y, button, shift, 0}, Target::Form);
}
void HeadlessBackend::Click(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button) {
  Press(form, x, y, button);
  Release(form, x, y, button);
}

void HeadlessBackend::KeyDown(std::uint16_t key, TShiftState shift) {
  Add({InputEvent::KeyDown, nullptr, 0, 0, mbLeft, shift, key}, Target::Focused);
}
void HeadlessBackend::KeyUp(std::uint16_t key, TShiftState shift) {
  Add({InputEvent::KeyUp, nullptr, 0, 0, mbLeft, shift, key}, Target::Focused);
}
void HeadlessBackend::Key(std::uint16_t key, TShiftState shift) {
  KeyDown(key, shift);
  KeyUp(key, shift);
}
void HeadlessBackend::Key(TForm& form, std::uint16_t key, TShiftState shift) {
  Add({InputEvent::KeyDown, &form, 0, 0, mbLeft, shift, key}, Target::Raw);
  Add({InputEvent::KeyUp, &form, 0, 0, mbLeft, shift, key}, Target::Raw);
}

void HeadlessBackend::CloseWindow(TForm& form) {
  Add({InputEvent::Close, &form, 0, 0, mbLeft, 0, 0}, Target::Raw);
}
void HeadlessBackend::Expose(TForm& form) {
  Add({InputEvent::Exposed, &form, 0, 0, mbLeft, 0, 0}, Target::Raw);
}
void HeadlessBackend::MoveWindowTo(TForm& form, std::int32_t x, std::int32_t y) {
  Add({InputEvent::Moved, &form, x, y, mbLeft, 0, 0}, Target::System);
}
void HeadlessBackend::Minimise(TForm& form) {
  Add({InputEvent::Hidden, &form, 0, 0, mbLeft, 0, 0}, Target::System);
}
void HeadlessBackend::Restore(TForm& form) {
  Add({InputEvent::Shown, &form, 0, 0, mbLeft, 0, 0}, Target::System);
}
void HeadlessBackend::Quit() { Add({InputEvent::Quit, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw); }
void HeadlessBackend::Push(const InputEvent& e) { Add(e, Target::Raw); }

void HeadlessBackend::Action(std::function<void()> action) {
  Entry entry;
  entry.target = Target::Action;
  entry.action = std::move(action);
  script_.push_back(std::move(entry));
}

TShiftState HeadlessBackend::Held() const { return buttons_; }

void HeadlessBackend::Resolve(const Entry& entry) {
  InputEvent e = entry.event;
  switch (entry.target) {
    case Target::Raw: ready_.push_back(e); return;
    case Target::System: ResolveSystem(e); return;
    case Target::Action: entry.action(); return;
    case Target::Focused:
      if (!focused_) return;
      e.form = focused_;
      ready_.push_back(e);
      return;
    case Target::Screen:
    case Target::Form: break;
  }
  // Coordinates may be anywhere in 32 bits; they saturate rather than wrap.
  if (entry.target == Target::Form) {
    const TPoint at = PositionOf(*e.form);
    e.x = SaturatingAdd(e.x, at.X);
    e.y = SaturatingAdd(e.y, at.Y);
  }
  // A press or release somewhere else comes after a move there, as from a real pointer.
  if (e.kind != InputEvent::MouseMove && (e.x != pointer_.X || e.y != pointer_.Y)) {
    Entry move = entry;
    move.event.kind = InputEvent::MouseMove;
    move.event.shift = 0;
    Resolve(move);
  }
  pointer_ = {e.x, e.y};
  if (e.kind == InputEvent::MouseDown) buttons_ = TShiftState(buttons_ | ButtonShift(e.button));
  if (e.kind == InputEvent::MouseUp) buttons_ = TShiftState(buttons_ & ~ButtonShift(e.button));
  TForm* target = capture_ ? capture_ : WindowAt(e.x, e.y);
  if (pointer_form_ && pointer_form_ != target)
    ready_.push_back({InputEvent::PointerLeft, pointer_form_, 0, 0, mbLeft, 0, 0});
  pointer_form_ = target;
  if (!target) return;
  e.form = target;
  const TPoint at = PositionOf(*target);
  e.x = SaturatingSub(e.x, at.X);
  e.y = SaturatingSub(e.y, at.Y);
  e.shift = TShiftState(e.shift | Held());
  ready_.push_back(e);
}

// The window system changes a window at once and tells its program afterwards.
void HeadlessBackend::ResolveSystem(const InputEvent& e) {
  Window* w = Find(*e.form);
  if (!w) return;
  if (e.kind == InputEvent::Moved) w->at = {e.x, e.y};
  if (e.kind == InputEvent::Hidden) {
    w->minimised = true;
    if (capture_ == e.form) capture_ = nullptr;
  }
  if (e.kind == InputEvent::Shown) w->minimised = false;
  ready_.push_back(e);
  // A window that left the resting pointer hears of it, as from a crossing; one that came under
  // it hears nothing until the pointer moves.
  if (capture_) return;
  TForm* under = WindowAt(pointer_.X, pointer_.Y);
  if (pointer_form_ && pointer_form_ != under)
    ready_.push_back({InputEvent::PointerLeft, pointer_form_, 0, 0, mbLeft, 0, 0});
  pointer_form_ = under;
}

bool HeadlessBackend::WaitEvent(InputEvent& e) {
  while (ready_.empty()) {
    if (script_.empty()) return false;
    const Entry entry = script_.front();
    script_.pop_front();
    Resolve(entry);
  }
  e = ready_.front();
  ready_.pop_front();
  return true;
}

bool HeadlessBackend::PollEvent(InputEvent& e) {
  while (ready_.empty() && !script_.empty() && script_.front().joined) {
    const Entry entry = script_.front();
    script_.pop_front();
    Resolve(entry);
  }
  if (ready_.empty()) return false;
  e = ready_.front();
  ready_.pop_front();
  return true;
}

// Windows.

TForm* HeadlessBackend::WindowAt(std::int32_t x, std::int32_t y) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (!it->minimised && ScreenBounds(*it->form, it->at).Contains(x, y)) return it->form;
  return nullptr;
}

TPoint HeadlessBackend::PositionOf(const TForm& form) const {
  const Window* w = Find(form);
  return w ? w->at : TPoint{form.Left(), form.Top()};
}

TForm* HeadlessBackend::OwnerOf(const TForm& form) const {
  const Window* w = Find(form);
  return w ? w->owner : nullptr;
}

HeadlessBackend::Window* HeadlessBackend::Find(const TForm& form) {
  for (auto& w : windows_)
    if (w.form == &form) return &w;
  return nullptr;
}

const HeadlessBackend::Window* HeadlessBackend::Find(const TForm& form) const {
  for (const auto& w : windows_)
    if (w.form == &form) return &w;
  return nullptr;
}

bool HeadlessBackend::IsShown(const TForm& form) const {
  const Window* w = Find(form);
  return w && !w->minimised;
}

std::vector<TForm*> HeadlessBackend::Windows() const {
  std::vector<TForm*> forms;
  for (const auto& w : windows_) forms.push_back(w.form);
  return forms;
}

void HeadlessBackend::ShowWindow(TForm& form) {
  if (Find(form)) return;
  // A new window shows white until its first frame is presented.
  windows_.push_back({&form,
                      Bitmap(form.ClientWidth(), form.ClientHeight(), clWhite),
                      {form.Left(), form.Top()},
                      form.WindowOwner()});
  focused_ = &form;
}

void HeadlessBackend::HideWindow(TForm& form) {
  std::erase_if(windows_, [&](const Window& w) { return w.form == &form; });
  if (capture_ == &form) capture_ = nullptr;
  if (pointer_form_ == &form) pointer_form_ = nullptr;
  if (focused_ == &form) focused_ = windows_.empty() ? nullptr : windows_.back().form;
}

void HeadlessBackend::MoveWindow(TForm& form) {
  ++move_window_calls_;
  if (Window* w = Find(form)) w->at = {form.Left(), form.Top()};
}

bool HeadlessBackend::QueryPointer(TPoint& screen, TForm*& window) {
  screen = pointer_;
  window = WindowAt(pointer_.X, pointer_.Y);
  return true;
}

void HeadlessBackend::FocusWindow(TForm& form) {
  if (Find(form)) focused_ = &form;
}

void HeadlessBackend::Present(TForm& form, const std::vector<TRect>& areas) {
  Window* w = Find(form);
  if (!w) return;
  const Bitmap& src = form.ClientBitmap();
  if (w->pixels.Width() != src.Width() || w->pixels.Height() != src.Height())
    w->pixels.Resize(src.Width(), src.Height(), clWhite);
  Frame frame{&form, {}};
  for (const TRect& a : areas) {
    const TRect r = Intersect(a, src.Bounds());
    if (r.IsEmpty()) continue;
    Blit(src, r, w->pixels, {0, 0});
    presented_pixels_ += std::int64_t(r.Width()) * r.Height();
    frame.areas.push_back(r);
  }
  ++present_count_;
  frames_.push_back(std::move(frame));
}

void HeadlessBackend::ClearFrames() {
  frames_.clear();
  present_count_ = 0;
  presented_pixels_ = 0;
}

// The pointer.

void HeadlessBackend::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ++cursor_changes_;
}

void HeadlessBackend::CaptureMouse(bool on) {
  if (on) {
    capture_ = pointer_form_;
    return;
  }
  capture_ = nullptr;
  // A pointer that was let go outside its window has left it.
  if (pointer_form_ &&
      !ScreenBounds(*pointer_form_, PositionOf(*pointer_form_)).Contains(pointer_.X, pointer_.Y)) {
    ready_.push_front({InputEvent::PointerLeft, pointer_form_, 0, 0, mbLeft, 0, 0});
    pointer_form_ = WindowAt(pointer_.X, pointer_.Y);
  }
}

// Screenshots.

Bitmap HeadlessBackend::WindowImage(const TForm& form) const {
  const Window* w = Find(form);
  return w ? w->pixels : Bitmap();
}

Bitmap HeadlessBackend::ScreenImage() const {
  Bitmap screen(screen_width_, screen_height_, kBackground);
  for (const auto& w : windows_)
    if (!w.minimised) Blit(w.pixels, w.pixels.Bounds(), screen, w.at);
  return screen;
}

void HeadlessBackend::SaveWindow(const TForm& form, const std::string& path) const {
  WritePng(WindowImage(form), path);
}

void HeadlessBackend::SaveScreen(const std::string& path) const { WritePng(ScreenImage(), path); }
