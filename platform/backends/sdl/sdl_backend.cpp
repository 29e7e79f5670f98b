#include "platform/backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/sdl/sdl_icon.h"
#include "platform/backends/sdl/sdl_surface.h"

namespace {

SDL_Surface* CreateIcon() {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, IconSize, IconSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const IconPixels pixels = ProgramIconPixels();
  for (std::int32_t y = 0; y < IconSize; ++y)
    std::memcpy(static_cast<Byte*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                pixels.data() + std::size_t(y) * IconSize, IconSize * sizeof(std::uint32_t));
  return s;
}

// The message names the display that was tried, if any, and SDL's reason when it gave one.
ESdlBackend NoDisplay(const char* reason) {
  std::string message = "no display: set DISPLAY, or run under Xvfb";
  const char* display = std::getenv("DISPLAY");
  if (display && *display)
    message += std::string(" (cannot open display '") + display + "')";
  else if (reason && *reason)
    message += std::string(" (") + reason + ")";
  return ESdlBackend(message);
}

// Sets an environment variable for the life of this object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

SdlBackend::SdlBackend() : input_([this](std::uint32_t id) { return FormOf(id); }) {
  // WM_NAME, the title for window managers that read no _NET_WM_NAME, is written in the C
  // library's locale; SDL sets the user's only while it opens the input method.
  std::setlocale(LC_CTYPE, "");
  // Through OpenGL each small update of the window surface costs forty times as much, and
  // start-up and memory grow with it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL's own capture follows the keyboard focus, which nothing moves without a window manager;
  // the platform captures explicitly during a left press instead.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  {
    // SDL opens an X input method as it starts, and Xlib's local input method then parses the
    // locale's whole compose table: in a UTF-8 locale half of the work before the first frame.
    // The backend takes keys but never text, so an empty table loses nothing. The locale cannot
    // spare the table: SDL sets it from the environment itself around opening the input method.
    const ScopedEnv no_compose("XCOMPOSEFILE", "/dev/null");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
  }
  // Without a display SDL may quietly pick a driver that shows nothing; refuse it rather than run
  // invisibly.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  if (name.empty() || name == "offscreen" || name == "dummy") {
    SDL_Quit();
    throw NoDisplay(nullptr);
  }
  icon_ = CreateIcon();
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Until a cursor is set the windows show the root window's cross.
  if (arrow_) SDL_SetCursor(arrow_);
  shown_cursor_ = arrow_;
}

SdlBackend::~SdlBackend() {
  for (const Window& w : windows_) SDL_DestroyWindow(w.window);
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (icon_) SDL_FreeSurface(icon_);
  SDL_Quit();
}

SdlBackend::Window* SdlBackend::Find(const TForm& form) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const Window& w) { return w.form == &form; });
  return it == windows_.end() ? nullptr : &*it;
}

TForm* SdlBackend::FormOf(std::uint32_t window_id) const {
  for (const Window& w : windows_)
    if (w.id == window_id) return w.form;
  return nullptr;
}

void SdlBackend::Raise(TForm& form) {
  std::erase(stacking_, &form);
  stacking_.push_back(&form);
}

void SdlBackend::ShowWindow(TForm& form) {
  const int width = std::max(form.ClientWidth(), 1);
  const int height = std::max(form.ClientHeight(), 1);
  Window* w = Find(form);
  if (!w) {
    // Created hidden so that the icon is in place before the window is mapped.
    SDL_Window* window = SDL_CreateWindow(form.Caption().c_str(), form.Left(), form.Top(), width,
                                          height, SDL_WINDOW_HIDDEN);
    if (!window) throw ESdlBackend(std::string("cannot open a window: ") + SDL_GetError());
    if (icon_) SDL_SetWindowIcon(window, icon_);
    windows_.push_back({&form, window, SDL_GetWindowID(window)});
    w = &windows_.back();
  } else {
    // The form may have changed while it was hidden.
    SDL_SetWindowTitle(w->window, form.Caption().c_str());
    SDL_SetWindowPosition(w->window, form.Left(), form.Top());
    SDL_SetWindowSize(w->window, width, height);
  }
  // Set before mapping, where window managers read it (on X11 it is WM_TRANSIENT_FOR).
  if (const TForm* owner = form.WindowOwner())
    if (Window* o = Find(*owner)) SDL_SetWindowModalFor(w->window, o->window);
  SDL_ShowWindow(w->window);
  Raise(form);
  PresentAll(form);
}

void SdlBackend::HideWindow(TForm& form) {
  if (Window* w = Find(form)) SDL_HideWindow(w->window);
  std::erase(stacking_, &form);
}

void SdlBackend::MoveWindow(TForm& form) {
  if (Window* w = Find(form)) SDL_SetWindowPosition(w->window, form.Left(), form.Top());
}

void SdlBackend::WindowCaptionChanged(TForm& form) {
  if (Window* w = Find(form)) SDL_SetWindowTitle(w->window, form.Caption().c_str());
}

void SdlBackend::Present(TForm& form, const std::vector<TRect>& areas) {
  Window* w = Find(form);
  if (!w || areas.empty()) return;
  // The surface is fetched on every frame: SDL replaces it when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(w->window);
  if (!surface) return;
  rects_.clear();
  for (const TRect& area : areas) {
    const TRect done = CopyToSurface(form.ClientBitmap(), area, *surface);
    if (!done.IsEmpty()) rects_.push_back({done.Left, done.Top, done.Width(), done.Height()});
  }
  if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(w->window, rects_.data(), int(rects_.size()));
}

void SdlBackend::PresentAll(TForm& form) { Present(form, {form.ClientBitmap().Bounds()}); }

void SdlBackend::FocusWindow(TForm& form) {
  Window* w = Find(form);
  if (!w) return;
  SDL_SetWindowInputFocus(w->window);
  SDL_RaiseWindow(w->window);
  Raise(form);
}

void SdlBackend::SetCursor(TCursor cursor) {
  SDL_Cursor* wanted = cursor == crHandPoint ? hand_ : arrow_;
  if (!wanted || wanted == shown_cursor_) return;
  SDL_SetCursor(wanted);
  shown_cursor_ = wanted;
}

void SdlBackend::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

bool SdlBackend::QueryPointer(TPoint& screen, TForm*& window) {
  // Asks the window system itself: SDL's own idea of the pointer is only as new as its last
  // event, and it sends no motion for a window that moved under a resting pointer.
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  screen = {x, y};
  window = nullptr;
  for (auto it = stacking_.rbegin(); it != stacking_.rend() && !window; ++it) {
    const TForm& f = **it;
    const TRect r{f.Left(), f.Top(), SaturatingAdd(f.Left(), f.ClientWidth()),
                  SaturatingAdd(f.Top(), f.ClientHeight())};
    if (r.Contains(x, y)) window = *it;
  }
  return true;
}

bool SdlBackend::Received(const InputEvent& e) {
  if (e.kind != InputEvent::Exposed) return true;
  // The window's contents were lost; the backing store still holds them, so the form has
  // nothing to repaint. A full repaint would also make its controls forget the button under a
  // resting pointer (as after a dialog beside it closed).
  PresentAll(*e.form);
  return false;
}

bool SdlBackend::WaitEvent(InputEvent& e) {
  SDL_Event sdl;
  while (SDL_WaitEvent(&sdl) != 0)
    if (input_.Translate(sdl, e) && Received(e)) return true;
  return false;
}

bool SdlBackend::PollEvent(InputEvent& e) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) != 0)
    if (input_.Translate(sdl, e) && Received(e)) return true;
  return false;
}

TRect SdlBackend::ScreenRect() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}
