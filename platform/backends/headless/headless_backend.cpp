/*
 * A test backend built from three parts: a virtual screen, an input script and a screen recorder.
 * Window objects forward each request from a form's native window to the backend. The backend
 * passes it on to the part concerned, and the recorder is told only when the screen reports a real
 * change. The scripting and query methods are thin wrappers over the script, the screen and the
 * recorder. Windows call back into the backend when destroyed, so the backend must outlive every
 * window it created.
 */
#include "platform/backends/headless/headless_backend.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/graphics/png.h"
#include "platform/ui/device_scale.h"

namespace kiv {

// A window on the virtual screen. Every request goes to the backend, which hands it to the part
// that keeps the matter.
class HeadlessBackend::Window : public VirtualScreen::Window {
 public:
  // The image order and scale are read once, here. Later SetScale or SetImageOrder calls affect
  // only windows made afterwards.
  Window(HeadlessBackend& backend, TForm& form, std::int32_t width, std::int32_t height)
      : VirtualScreen::Window(form, width, height, backend.image_order_, backend.Scale()),
        backend_(backend) {}
  // Each window unregisters itself, so the screen and script hold no pointers to a destroyed
  // window.
  ~Window() override { backend_.Forget(*this); }

  void Show(const Showing& showing) override { backend_.Showing(*this, showing); }
  void Hide() override { backend_.Hiding(*this); }
  void Move(TPoint to) override { backend_.screen_.Move(*this, to); }
  void SetTitle(std::string_view) override {}
  void Present(const std::vector<TRect>& areas) override {
    backend_.recorder_.Record(*this, areas);
  }
  void Focus() override { backend_.screen_.Focus(*this); }
  void SetCursor(TCursor cursor) override { backend_.screen_.SetCursor(cursor); }
  void Capture(bool on) override { backend_.Capture(on); }

 private:
  HeadlessBackend& backend_;
};

HeadlessBackend::HeadlessBackend(std::int32_t screen_width, std::int32_t screen_height)
    : screen_(screen_width, screen_height) {}

void HeadlessBackend::SetScale(std::int32_t scale) {
  screen_.SetScale(CheckedScale(scale, "screen scale"));
}

std::unique_ptr<NativeWindow> HeadlessBackend::CreateWindow(TForm& form, std::int32_t width,
                                                            std::int32_t height) {
  return std::make_unique<Window>(*this, form, width, height);
}

void HeadlessBackend::Showing(Window& w, const NativeWindow::Showing& showing) {
  if (screen_.Show(w, showing)) recorder_.Shown(w, w.Image().Width(), w.Image().Height());
}

void HeadlessBackend::Hiding(Window& w) {
  if (screen_.Hide(w)) recorder_.Hidden(w);
}

void HeadlessBackend::Forget(Window& w) {
  // Hides first, so the recorder drops a window that is still shown. Then the screen and the
  // script forget it, so no queued entry is delivered to it afterwards.
  Hiding(w);
  screen_.Forget(w);
  script_.Forget(w);
}

void HeadlessBackend::Capture(bool on) {
  // When capture changes, the screen may return the window that the pointer is no longer over.
  // PointerLeft is then inserted into the script for it.
  if (NativeWindow* left = screen_.Capture(on)) script_.Interject(InputEvent::PointerLeft, left);
}

// The script.

void HeadlessBackend::Move(std::int32_t x, std::int32_t y, TShiftState shift) {
  script_.Move(x, y, shift);
}
void HeadlessBackend::Press(std::int32_t x, std::int32_t y, TMouseButton button,
                            TShiftState shift) {
  script_.Press(x, y, button, shift);
}
void HeadlessBackend::Release(std::int32_t x, std::int32_t y, TMouseButton button,
                              TShiftState shift) {
  script_.Release(x, y, button, shift);
}
// Queues two entries in order, so the press is always handled before the release.
void HeadlessBackend::Click(std::int32_t x, std::int32_t y, TMouseButton button) {
  Press(x, y, button);
  Release(x, y, button);
}
void HeadlessBackend::Move(TForm& form, std::int32_t x, std::int32_t y, TShiftState shift) {
  script_.Move(form, x, y, shift);
}
void HeadlessBackend::Press(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                            TShiftState shift) {
  script_.Press(form, x, y, button, shift);
}
void HeadlessBackend::Release(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button,
                              TShiftState shift) {
  script_.Release(form, x, y, button, shift);
}
void HeadlessBackend::Click(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button) {
  Press(form, x, y, button);
  Release(form, x, y, button);
}
void HeadlessBackend::KeyDown(std::uint16_t key, TShiftState shift) { script_.KeyDown(key, shift); }
void HeadlessBackend::KeyUp(std::uint16_t key, TShiftState shift) { script_.KeyUp(key, shift); }
void HeadlessBackend::Key(std::uint16_t key, TShiftState shift) {
  KeyDown(key, shift);
  KeyUp(key, shift);
}
void HeadlessBackend::Key(TForm& form, std::uint16_t key, TShiftState shift) {
  script_.Key(form, key, shift);
}
void HeadlessBackend::CloseWindow(TForm& form) { script_.CloseWindow(form); }
void HeadlessBackend::Expose(TForm& form) { script_.Expose(form); }
void HeadlessBackend::MoveWindowTo(TForm& form, std::int32_t x, std::int32_t y) {
  script_.MoveWindowTo(form, x, y);
}
void HeadlessBackend::Minimise(TForm& form) { script_.Minimise(form); }
void HeadlessBackend::Restore(TForm& form) { script_.Restore(form); }
void HeadlessBackend::Quit() { script_.Quit(); }
void HeadlessBackend::Push(const InputEvent& e) { script_.Push(e); }
void HeadlessBackend::Action(std::function<void()> action) { script_.Action(std::move(action)); }

Backend::WaitResult HeadlessBackend::Wait(InputEvent& e, const LoopSources&) {
  // The loop's other sources are ignored. The loop ends once the script has nothing more to give.
  return script_.Wait(e) ? wrEvent : wrEnded;
}
bool HeadlessBackend::PollEvent(InputEvent& e) { return script_.Poll(e); }

// The screen.

bool HeadlessBackend::QueryPointer(TPoint& screen, NativeWindow*& window) {
  // Always succeeds. The window under the pointer comes from the screen's stacking and may be
  // null.
  screen = screen_.Pointer();
  window = screen_.WindowAt(screen.X, screen.Y);
  return true;
}

TForm* HeadlessBackend::OwnerOf(const TForm& form) const {
  // ShownOf finds a window only for a form that is shown, so hidden forms report no owner and are
  // never counted as shown.
  const VirtualScreen::Window* w = VirtualScreen::ShownOf(form);
  return w && w->Owner() ? &w->Owner()->Form() : nullptr;
}

bool HeadlessBackend::IsShown(const TForm& form) const {
  const VirtualScreen::Window* w = VirtualScreen::ShownOf(form);
  return w && !w->Minimised();
}

std::vector<TForm*> HeadlessBackend::Windows() const {
  std::vector<TForm*> forms;
  // Stack order is bottom to top, so the topmost form comes last.
  for (const VirtualScreen::Window* w : screen_.Stack()) forms.push_back(&w->Form());
  return forms;
}

TForm* HeadlessBackend::CaptureWindow() const {
  return screen_.Captured() ? &screen_.Captured()->Form() : nullptr;
}
TForm* HeadlessBackend::FocusedWindow() const {
  return screen_.Focused() ? &screen_.Focused()->Form() : nullptr;
}

// Screenshots.

Bitmap HeadlessBackend::WindowImage(const TForm& form) const {
  return recorder_.WindowImage(VirtualScreen::ShownOf(form));
}

Bitmap HeadlessBackend::ScreenImage() const { return recorder_.ScreenImage(screen_); }

// Writes the presented copy of the window, not a fresh paint of the form.
void HeadlessBackend::SaveWindow(const TForm& form, const std::string& path) const {
  WritePng(WindowImage(form), path);
}

void HeadlessBackend::SaveScreen(const std::string& path) const { WritePng(ScreenImage(), path); }

}  // namespace kiv
