#include "platform/backends/headless/headless_backend.h"

#include <algorithm>

#include "platform/graphics/png.h"

namespace {

TRect ScreenBounds(const Bitmap& image, TPoint at) {
  return {at.X, at.Y, SaturatingAdd(at.X, image.Width()), SaturatingAdd(at.Y, image.Height())};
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

// A window on the virtual screen. Every request goes to the backend, which keeps the screen.
class HeadlessBackend::Window : public NativeWindow {
 public:
  Window(HeadlessBackend& backend, TForm& form, std::int32_t width, std::int32_t height)
      : NativeWindow(form),
        backend_(backend),
        image(width, height, clBlack, backend.image_order_) {}
  ~Window() override { backend_.Forget(*this); }

  Bitmap& Image() override { return image; }
  void SetSize(std::int32_t width, std::int32_t height) override { image.Resize(width, height); }
  void Show(const Showing& showing) override { backend_.Showing(*this, showing); }
  void Hide() override { backend_.Hiding(*this); }
  void Move(TPoint to) override {
    ++backend_.move_window_calls_;
    at = to;
  }
  void SetTitle(std::string_view) override {}
  void Present(const std::vector<TRect>& areas) override { backend_.Record(*this, areas); }
  void Focus() override {
    if (shown) backend_.focused_ = this;
  }
  void SetCursor(TCursor cursor) override { backend_.SetCursor(cursor); }
  void Capture(bool on) override { backend_.Capture(*this, on); }

  HeadlessBackend& backend_;
  Bitmap image;   // the form's backing store
  Bitmap pixels;  // what was presented
  TPoint at;      // where the window system has it, which the form learns from Moved
  Window* owner = nullptr;
  bool shown = false;
  bool minimised = false;
};

HeadlessBackend::HeadlessBackend(std::int32_t screen_width, std::int32_t screen_height)
    : screen_width_(screen_width), screen_height_(screen_height) {}

std::unique_ptr<NativeWindow> HeadlessBackend::CreateWindow(TForm& form, std::int32_t width,
                                                            std::int32_t height) {
  return std::make_unique<Window>(*this, form, width, height);
}

// The script.

void HeadlessBackend::Add(const InputEvent& e, Target target, TForm* form) {
  script_.push_back({e, form, target, batching_, {}});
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
  Add({InputEvent::MouseMove, nullptr, x, y, mbLeft, shift, 0}, Target::Form, &form);
}
void HeadlessBackend::Press(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                            TShiftState shift) {
  Add({InputEvent::MouseDown, nullptr, x, y, button, shift, 0}, Target::Form, &form);
}
void HeadlessBackend::Release(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                              TShiftState shift) {
  Add({InputEvent::MouseUp, nullptr, x, y, button, shift, 0}, Target::Form, &form);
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
  Add({InputEvent::KeyDown, nullptr, 0, 0, mbLeft, shift, key}, Target::Raw, &form);
  Add({InputEvent::KeyUp, nullptr, 0, 0, mbLeft, shift, key}, Target::Raw, &form);
}

void HeadlessBackend::CloseWindow(TForm& form) {
  Add({InputEvent::Close, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw, &form);
}
void HeadlessBackend::Expose(TForm& form) {
  Add({InputEvent::Exposed, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw, &form);
}
void HeadlessBackend::MoveWindowTo(TForm& form, std::int32_t x, std::int32_t y) {
  Add({InputEvent::Moved, nullptr, x, y, mbLeft, 0, 0}, Target::System, &form);
}
void HeadlessBackend::Minimise(TForm& form) {
  Add({InputEvent::Hidden, nullptr, 0, 0, mbLeft, 0, 0}, Target::System, &form);
}
void HeadlessBackend::Restore(TForm& form) {
  Add({InputEvent::Shown, nullptr, 0, 0, mbLeft, 0, 0}, Target::System, &form);
}
void HeadlessBackend::Quit() { Add({InputEvent::Quit, nullptr, 0, 0, mbLeft, 0, 0}, Target::Raw); }
void HeadlessBackend::Push(const InputEvent& e) {
  Add(e, Target::Raw, e.window ? &e.window->Form() : nullptr);
}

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
    case Target::Raw:
      if (entry.form) e.window = entry.form->Window();
      if (e.window || e.kind == InputEvent::Quit) ready_.push_back(e);
      return;
    case Target::System: ResolveSystem(entry); return;
    case Target::Action: entry.action(); return;
    case Target::Focused:
      if (!focused_) return;
      e.window = focused_;
      ready_.push_back(e);
      return;
    case Target::Screen:
    case Target::Form: break;
  }
  // Coordinates may be anywhere in 32 bits; they saturate rather than wrap.
  if (entry.target == Target::Form) {
    const TPoint at = PositionOf(*entry.form);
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
  Window* target = capture_ ? capture_ : WindowAt(e.x, e.y);
  if (pointer_window_ && pointer_window_ != target) Queue(InputEvent::PointerLeft, pointer_window_);
  pointer_window_ = target;
  if (!target) return;
  e.window = target;
  const TPoint at = target->at;
  e.x = SaturatingSub(e.x, at.X);
  e.y = SaturatingSub(e.y, at.Y);
  e.shift = TShiftState(e.shift | Held());
  ready_.push_back(e);
}

// The window system changes a window at once and tells its program afterwards.
void HeadlessBackend::ResolveSystem(const Entry& entry) {
  InputEvent e = entry.event;
  Window* w = Find(*entry.form);
  if (!w) return;
  e.window = w;
  if (e.kind == InputEvent::Moved) w->at = {e.x, e.y};
  if (e.kind == InputEvent::Hidden) {
    w->minimised = true;
    if (capture_ == w) capture_ = nullptr;
  }
  if (e.kind == InputEvent::Shown) w->minimised = false;
  ready_.push_back(e);
  // A window that left the resting pointer hears of it, as from a crossing; one that came under
  // it hears nothing until the pointer moves.
  if (capture_) return;
  Window* under = WindowAt(pointer_.X, pointer_.Y);
  if (pointer_window_ && pointer_window_ != under) Queue(InputEvent::PointerLeft, pointer_window_);
  pointer_window_ = under;
}

void HeadlessBackend::Queue(InputEvent::Kind kind, Window* w) {
  ready_.push_back({kind, w, 0, 0, mbLeft, 0, 0});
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

HeadlessBackend::Window* HeadlessBackend::WindowAt(std::int32_t x, std::int32_t y) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (!(*it)->minimised && ScreenBounds((*it)->image, (*it)->at).Contains(x, y)) return *it;
  return nullptr;
}

HeadlessBackend::Window* HeadlessBackend::Of(const TForm& form) {
  // Every window of a form on this backend is one of ours.
  return static_cast<Window*>(form.Window());
}

HeadlessBackend::Window* HeadlessBackend::Find(const TForm& form) const {
  Window* w = Of(form);
  return w && w->shown ? w : nullptr;
}

TPoint HeadlessBackend::PositionOf(const TForm& form) const {
  const Window* w = Find(form);
  return w ? w->at : TPoint{form.Left(), form.Top()};
}

TForm* HeadlessBackend::OwnerOf(const TForm& form) const {
  const Window* w = Find(form);
  return w && w->owner ? &w->owner->Form() : nullptr;
}

bool HeadlessBackend::IsShown(const TForm& form) const {
  const Window* w = Find(form);
  return w && !w->minimised;
}

std::vector<TForm*> HeadlessBackend::Windows() const {
  std::vector<TForm*> forms;
  for (const Window* w : windows_) forms.push_back(&w->Form());
  return forms;
}

TForm* HeadlessBackend::CaptureWindow() const { return capture_ ? &capture_->Form() : nullptr; }
TForm* HeadlessBackend::FocusedWindow() const { return focused_ ? &focused_->Form() : nullptr; }

void HeadlessBackend::Showing(Window& w, const NativeWindow::Showing& showing) {
  if (w.shown) return;
  w.shown = true;
  w.minimised = false;
  w.at = showing.at;
  w.owner = static_cast<Window*>(showing.owner);
  // A new window shows white until its first frame is presented.
  w.pixels = Bitmap(w.image.Width(), w.image.Height(), clWhite);
  windows_.push_back(&w);
  focused_ = &w;
}

void HeadlessBackend::Hiding(Window& w) {
  if (!w.shown) return;
  w.shown = false;
  w.pixels = Bitmap();
  std::erase(windows_, &w);
  if (capture_ == &w) capture_ = nullptr;
  if (pointer_window_ == &w) pointer_window_ = nullptr;
  if (focused_ == &w) focused_ = windows_.empty() ? nullptr : windows_.back();
}

void HeadlessBackend::Forget(Window& w) {
  Hiding(w);
  std::erase_if(ready_, [&](const InputEvent& e) { return e.window == &w; });
  std::erase_if(script_, [&](const Entry& e) { return e.form == &w.Form(); });
  for (Window* other : windows_)
    if (other->owner == &w) other->owner = nullptr;
}

bool HeadlessBackend::QueryPointer(TPoint& screen, NativeWindow*& window) {
  screen = pointer_;
  window = WindowAt(pointer_.X, pointer_.Y);
  return true;
}

void HeadlessBackend::Record(Window& w, const std::vector<TRect>& areas) {
  if (!w.shown) return;
  const Bitmap& src = w.image;
  if (w.pixels.Width() != src.Width() || w.pixels.Height() != src.Height())
    w.pixels.Resize(src.Width(), src.Height(), clWhite);
  Frame frame{&w.Form(), {}};
  for (const TRect& a : areas) {
    const TRect r = Intersect(a, src.Bounds());
    if (r.IsEmpty()) continue;
    Blit(src, r, w.pixels, {0, 0});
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

void HeadlessBackend::Capture(Window&, bool on) {
  if (on) {
    // As a press grabs the pointer for the window that it is in.
    capture_ = pointer_window_;
    return;
  }
  capture_ = nullptr;
  // A pointer that was let go outside its window has left it.
  if (pointer_window_ &&
      !ScreenBounds(pointer_window_->image, pointer_window_->at).Contains(pointer_.X, pointer_.Y)) {
    ready_.push_front({InputEvent::PointerLeft, pointer_window_, 0, 0, mbLeft, 0, 0});
    pointer_window_ = WindowAt(pointer_.X, pointer_.Y);
  }
}

// Screenshots.

Bitmap HeadlessBackend::WindowImage(const TForm& form) const {
  const Window* w = Find(form);
  return w ? w->pixels : Bitmap();
}

Bitmap HeadlessBackend::ScreenImage() const {
  Bitmap screen(screen_width_, screen_height_, kBackground);
  for (const Window* w : windows_)
    if (!w->minimised) Blit(w->pixels, w->pixels.Bounds(), screen, w->at);
  return screen;
}

void HeadlessBackend::SaveWindow(const TForm& form, const std::string& path) const {
  WritePng(WindowImage(form), path);
}

void HeadlessBackend::SaveScreen(const std::string& path) const { WritePng(ScreenImage(), path); }
