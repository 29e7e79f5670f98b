#include "platform/backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/sdl/sdl_compose.h"
#include "platform/backends/sdl/sdl_connection.h"
#include "platform/backends/sdl/sdl_surface.h"
#include "platform/backends/sdl/session_bus.h"
#include "platform/ui/device_scale.h"
#include "platform/ui/loop_source.h"
#include "platform/ui/no_display.h"
#include "platform/ui/placement.h"

namespace kiv {

namespace {

// The icon's drawing for the screen's scale (SDL sets a single icon); null for none.
SDL_Surface* CreateIcon(const kiv::WindowIcon& icon, std::int32_t scale) {
  const kiv::IconImage* image = kiv::IconForScale(icon, scale);
  if (!image || image->side <= 0 ||
      image->pixels.size() != std::size_t(image->side) * std::size_t(image->side))
    return nullptr;
  const std::int32_t side = image->side;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (std::int32_t y = 0; y < side; ++y)
    std::memcpy(static_cast<Byte*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                image->pixels.data() + std::size_t(y) * std::size_t(side),
                std::size_t(side) * sizeof(std::uint32_t));
  return s;
}

// The scale of the first display's density. On X11 it follows the one rule of both backends
// (the server's Xft.dpi resource), elsewhere the density that SDL reports.
std::int32_t ScaleOfFirstDisplay(std::string_view driver) {
  if (driver == "x11") return ScaleOfX11Display();
  float horizontal = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) == 0 && horizontal > 0)
    return ScaleForDpi(double(horizontal));
  return 1;
}

// The message names the display that was tried, if any, and SDL's reason when it gave one.
ESdlBackend NoDisplay(const char* reason) {
  return ESdlBackend(kiv::NoDisplayMessage(std::getenv("DISPLAY"), reason));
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

// How long a session bus may take to answer before SDL is kept from it: a running bus answers at
// once, so this is only ever waited in full for a bus that would never answer.
constexpr int kSessionBusBoundMs = 2000;

// The key under which each SDL window holds its NativeWindow.
constexpr const char* kWindowKey = "kiv.window";

// The order of a window surface that the controls can draw into directly: 32 bits a pixel with
// the top byte unused, rows whole pixels apart, no locking. A surface with alpha is left out:
// drawing leaves the top byte 0, which a compositor would show as a transparent window.
std::optional<PixelOrder> DirectOrder(const SDL_Surface& s) {
  if (SDL_MUSTLOCK(&s) || s.pitch % 4 != 0 || !s.pixels) return std::nullopt;
  switch (s.format->format) {
    case SDL_PIXELFORMAT_RGB888: return PixelOrder::Rgb;
    case SDL_PIXELFORMAT_BGR888: return PixelOrder::Bgr;
    default: return std::nullopt;
  }
}

}  // namespace

// One form's SDL window. Its image is the form's backing store and, where the surface's format
// allows, a view of SDL's window surface itself: the controls draw straight into the pixels that
// SDL hands to the X server, and presenting copies nothing. Any other surface format gets an
// image of its own, converted into the surface area by area when presented. Sizes and positions
// given to SDL are the form's times the scale.
class SdlBackend::Window : public NativeWindow {
 public:
  // The size in device pixels.
  Window(SdlBackend& backend, TForm& form, SDL_Window* window, std::int32_t width,
         std::int32_t height)
      : NativeWindow(form), backend_(backend), window_(window), width_(width), height_(height) {
    SDL_SetWindowData(window_, kWindowKey, this);
    x_window = X11WindowOf(window_);
    backend_.x11_errors_.WindowMade(x_window);
    backend_.windows_.push_back(this);
    FollowSurface();
  }
  ~Window() override {
    backend_.stack_.Remove(*this);
    std::erase(backend_.windows_, this);
    SDL_DestroyWindow(window_);
  }

  Bitmap& Image() override { return image_; }
  std::int32_t Scale() const override { return backend_.scale_; }
  void SetSize(std::int32_t width, std::int32_t height) override {
    const std::int32_t s = backend_.scale_;
    width_ = width * s, height_ = height * s;
    // SDL gives the window a new surface of the new size, the next time it is asked for one.
    SDL_SetWindowSize(window_, std::max(width, 1) * s, std::max(height, 1) * s);
    FollowSurface();
  }
  void Show(const Showing& showing) override {
    if (gone) Renew();
    SDL_SetWindowTitle(window_, std::string(showing.title).c_str());
    SDL_SetWindowPosition(window_, showing.at.X * backend_.scale_, showing.at.Y * backend_.scale_);
    // Set before mapping, where window managers read it (on X11 it is WM_TRANSIENT_FOR).
    if (showing.owner) SDL_SetWindowModalFor(window_, static_cast<Window*>(showing.owner)->window_);
    KeepClientAreaInPlace(window_);
    SDL_ShowWindow(window_);
    backend_.stack_.Raise(*this);
    PresentAll();
  }
  void Hide() override {
    SDL_HideWindow(window_);
    backend_.stack_.Remove(*this);
  }
  void Move(TPoint at) override {
    SDL_SetWindowPosition(window_, at.X * backend_.scale_, at.Y * backend_.scale_);
  }
  void SetTitle(std::string_view title) override {
    SDL_SetWindowTitle(window_, std::string(title).c_str());
  }
  void Present(const std::vector<TRect>& areas) override;
  void Focus() override {
    if (!Shown()) return;
    SDL_SetWindowInputFocus(window_);
    SDL_RaiseWindow(window_);
    backend_.stack_.Raise(*this);
  }
  void SetCursor(TCursor cursor) override { backend_.SetCursor(cursor); }
  void Capture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

  void PresentAll() { Present({image_.Bounds()}); }
  // SDL believes any client's ConfigureNotify, which moves or resizes nothing on the server,
  // and would later move the window to where it believes it is. Puts back the server's position
  // and the size asked for (the windows' size is fixed). The position in device pixels, as the
  // server has it; false where SDL does not run on X11.
  bool KeepGeometry(int& x, int& y) {
    int sdl_x = 0, sdl_y = 0, sdl_w = 0, sdl_h = 0;
    if (!X11RootPosition(window_, x, y)) return false;
    SDL_GetWindowPosition(window_, &sdl_x, &sdl_y);
    if (x != sdl_x || y != sdl_y) SDL_SetWindowPosition(window_, x, y);
    const std::int32_t s = backend_.scale_;
    const std::int32_t w = std::max(width_, s), h = std::max(height_, s);
    SDL_GetWindowSize(window_, &sdl_w, &sdl_h);
    if (sdl_w != w || sdl_h != h) SDL_SetWindowSize(window_, w, h);
    return true;
  }
  void Renew();
  // Points the image at SDL's current window surface, or gives it pixels of its own when the
  // surface cannot be drawn into. Returns false when the image's pixels changed (their contents
  // are then undefined until the form repaints).
  bool FollowSurface();
  // The image lost its contents behind the form's back (SDL gave the window a new surface):
  // marks it and queues an exposure, which goes to the form so that it repaints all of it.
  void Lose();
  bool lost = false;
  unsigned long x_window = 0;  // the X window behind it, 0 where SDL does not run on X11
  // Another client destroyed the X window: the platform hears it as closed, and the next showing
  // makes a new window.
  bool gone = false;
  void Gone() {
    gone = true;
    backend_.stack_.Remove(*this);
  }
  bool Shown() const { return backend_.stack_.Contains(*this); }
  // The client area on the screen, as the program last placed it or heard of it, in logical
  // pixels.
  TRect ScreenBounds() const {
    const std::int32_t s = backend_.scale_;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    x = ToLogical(x, s), y = ToLogical(y, s);
    return {x, y, SaturatingAdd(x, image_.Width() / s), SaturatingAdd(y, image_.Height() / s)};
  }

 private:
  SdlBackend& backend_;
  SDL_Window* window_;
  std::int32_t width_, height_;     // the client size that the form asked for, in device pixels
  SDL_Surface* surface_ = nullptr;  // the surface that image_ views; null when image_ owns
  Bitmap image_;
};

// A new SDL window in place of the one whose X window was destroyed. Its surface is new: the
// form repaints all of it after showing, as after every showing.
void SdlBackend::Window::Renew() {
  SDL_Window* fresh = backend_.NewSdlWindow(width_, height_);
  SDL_SetWindowData(fresh, kWindowKey, this);
  SDL_DestroyWindow(std::exchange(window_, fresh));
  x_window = X11WindowOf(window_);
  backend_.x11_errors_.WindowMade(x_window);
  gone = false;
  surface_ = nullptr;
  FollowSurface();
}

bool SdlBackend::Window::FollowSurface() {
  // A size that SDL took from another client's ConfigureNotify would give a surface of that size.
  int sdl_w = 0, sdl_h = 0;
  SDL_GetWindowSize(window_, &sdl_w, &sdl_h);
  const std::int32_t scale = backend_.scale_;
  int x = 0, y = 0;
  if (sdl_w != std::max(width_, scale) || sdl_h != std::max(height_, scale)) KeepGeometry(x, y);
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  const std::optional<PixelOrder> order = s ? DirectOrder(*s) : std::nullopt;
  if (!order) {
    // SDL's window is never narrower than a pixel; the image keeps the size asked for.
    const bool same = !surface_ && image_.Width() == width_ && image_.Height() == height_;
    surface_ = nullptr;
    if (!same) image_.Resize(width_, height_);
    return same;
  }
  auto* pixels = static_cast<PixelValue*>(s->pixels);
  const std::int32_t w = std::min(width_, s->w), h = std::min(height_, s->h);
  const auto stride = std::size_t(s->pitch / 4);
  const bool same = s == surface_ && !image_.OwnsPixels() && image_.Row(0) == pixels &&
                    image_.Width() == w && image_.Height() == h && image_.Stride() == stride;
  surface_ = s;
  if (!same) image_.Wrap(pixels, w, h, stride, *order);
  return same;
}

void SdlBackend::Window::Present(const std::vector<TRect>& areas) {
  if (areas.empty() || !Shown()) return;
  auto& rects = backend_.rects_;
  rects.clear();
  if (surface_) {
    // The pixels are in the surface already. Should SDL have replaced the surface since they
    // were drawn (its size event may still wait in the queue), they are lost: the form repaints
    // all of them on the exposure.
    if (!FollowSurface()) {
      Lose();
      return;
    }
    for (const TRect& area : areas) {
      const TRect done = Intersect(area, image_.Bounds());
      if (!done.IsEmpty()) rects.push_back({done.Left, done.Top, done.Width(), done.Height()});
    }
  } else {
    // The surface is fetched on every frame: SDL replaces it when the window's size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    for (const TRect& area : areas) {
      const TRect done = CopyToSurface(image_, area, *surface);
      if (!done.IsEmpty()) rects.push_back({done.Left, done.Top, done.Width(), done.Height()});
    }
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

void SdlBackend::Window::Lose() {
  lost = true;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_);
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
}

SdlBackend::SdlBackend(std::int32_t scale)
    : input_([](std::uint32_t id) -> NativeWindow* { return WindowOf(id); }) {
  poll_lists_ = std::make_unique<PollLists>();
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
    // SDL opens an X input method as it starts, and Xlib's local input method reads a compose
    // table then: the locale's own, or the user's, but not a pipe that would block the start nor
    // a file another user prepared. (An empty table would spare the parsing; it made the crash
    // on another client's key of keycode 0 certain, which DropSentInput now keeps away.)
    const std::optional<std::string> compose =
        ComposeTableOverride(std::setlocale(LC_CTYPE, nullptr));
    std::optional<ScopedEnv> safe_compose;
    if (compose) safe_compose.emplace("XCOMPOSEFILE", compose->c_str());
    // A session bus that takes connections and never answers would hold SDL_Init for good
    // (session_bus.h); SDL is shown an address that fails at once instead, and runs without it.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::optional<ScopedEnv> no_bus;
    if (bus && SessionBusSilent(bus, kSessionBusBoundMs))
      no_bus.emplace("DBUS_SESSION_BUS_ADDRESS", "disabled:");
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
  if (name == "x11") WatchDestroyedWindows();
  scale_ = scale > 0 ? scale : ScaleOfFirstDisplay(name);
  named_scale_ = scale > 0;
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Until a cursor is set the windows show the root window's cross.
  if (arrow_) SDL_SetCursor(arrow_);
  shown_cursor_ = arrow_;
}

SdlBackend::~SdlBackend() {
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (icon_surface_) SDL_FreeSurface(icon_surface_);
  SDL_Quit();
}

std::unique_ptr<NativeWindow> SdlBackend::CreateWindow(TForm& form, std::int32_t width,
                                                       std::int32_t height) {
  SDL_Window* window = NewSdlWindow(width * scale_, height * scale_);
  // SDL 2 has no window surface in some pixel formats (8-bit indexed, 30-bit colour): its windows
  // would stay empty.
  if (!SDL_GetWindowSurface(window)) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    throw ESdlBackend("SDL cannot draw on this display (" + reason +
                      "); KIV_BACKEND=x11 draws on TrueColor screens of 15 to 32 bits");
  }
  if (connection_ < 0) {
    connection_ = ConnectionDescriptor(window);
    DropSentInput(window);
  }
  return std::make_unique<Window>(*this, form, window, width * scale_, height * scale_);
}

// Created hidden so that the icon is in place before the window is mapped. The size in device
// pixels.
SDL_Window* SdlBackend::NewSdlWindow(std::int32_t width, std::int32_t height) {
  SDL_Window* window =
      SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       std::max(width, scale_), std::max(height, scale_), SDL_WINDOW_HIDDEN);
  if (!window) throw ESdlBackend(std::string("cannot open a window: ") + SDL_GetError());
  windows_made_ = true;
  if (icon_surface_) SDL_SetWindowIcon(window, icon_surface_);
  return window;
}

SdlBackend::Window* SdlBackend::WindowOf(std::uint32_t window_id) {
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  return window ? static_cast<Window*>(SDL_GetWindowData(window, kWindowKey)) : nullptr;
}

void SdlBackend::SetCursor(TCursor cursor) {
  SDL_Cursor* wanted = cursor == crHandPoint ? hand_ : arrow_;
  if (!wanted || wanted == shown_cursor_) return;
  SDL_SetCursor(wanted);
  shown_cursor_ = wanted;
}

bool SdlBackend::QueryPointer(TPoint& screen, NativeWindow*& window) {
  // Asks the window system itself: SDL's own idea of the pointer is only as new as its last
  // event, and it sends no motion for a window that moved under a resting pointer.
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  screen = {ToLogical(x, scale_), ToLogical(y, scale_)};
  window = stack_.At(screen);
  return true;
}

bool SdlBackend::Received(const SDL_Event& sdl, InputEvent& e) {
  if (sdl.type == SDL_SYSWMEVENT) {
    const unsigned long destroyed = DestroyedX11Window(sdl);
    const auto it = std::find_if(windows_.begin(), windows_.end(), [destroyed](Window* w) {
      return destroyed && w->x_window == destroyed && !w->gone;
    });
    if (it == windows_.end()) return false;
    (*it)->Gone();
    e = {};
    e.kind = InputEvent::Close;
    e.window = *it;
    return true;
  }
  if (sdl.type == SDL_WINDOWEVENT && sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    // SDL gives a window a new surface when its size changes. After the program's own SetSize
    // the image follows at once; a size that came from elsewhere loses the contents here.
    Window* w = WindowOf(sdl.window.windowID);
    if (!w) return false;
    int x = 0, y = 0;
    w->KeepGeometry(x, y);
    if (!w->FollowSurface()) w->Lose();
    return false;
  }
  if (sdl.type == SDL_WINDOWEVENT && sdl.window.event == SDL_WINDOWEVENT_MOVED) {
    Window* w = WindowOf(sdl.window.windowID);
    int x = 0, y = 0;
    // Not where the server has the window: nothing moved it.
    if (w && w->KeepGeometry(x, y) && (x != sdl.window.data1 || y != sdl.window.data2))
      return false;
  }
  if (!input_.Translate(sdl, e)) return false;
  // Pointer positions and window positions, the only coordinates of events, are device ones.
  e.x = ToLogical(e.x, scale_);
  e.y = ToLogical(e.y, scale_);
  if (e.kind != InputEvent::Exposed) return true;
  auto* w = static_cast<Window*>(e.window);
  if (w->lost) {
    w->lost = false;
    return true;  // the form repaints all of it, then presents
  }
  // The window's contents were lost on the screen; the image still holds them, so the form has
  // nothing to repaint. A full repaint would also make its controls forget the button under a
  // resting pointer (as after a dialog beside it closed).
  w->PresentAll();
  return false;
}

bool SdlBackend::WaitSdl(InputEvent& e) {
  SDL_Event sdl;
  while (SDL_WaitEvent(&sdl) != 0)
    if (Received(sdl, e)) return true;
  return false;
}

bool SdlBackend::PollEvent(InputEvent& e) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) != 0)
    if (Received(sdl, e)) return true;
  return false;
}

// SDL's queue first: it may hold events that came in with earlier ones, or that SDL made
// itself, and none of them shows on the connection. Empty, it has also flushed the requests.
Backend::WaitResult SdlBackend::Wait(InputEvent& e, const LoopSources& sources) {
  if (sources.empty() || connection_ < 0) return WaitSdl(e) ? wrEvent : wrEnded;
  for (;;) {
    if (PollEvent(e)) return wrEvent;
    if (!WaitForInput(connection_, sources, *poll_lists_)) return wrWoken;
  }
}

TRect SdlBackend::ScreenRect() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0) return {};
  const std::int32_t x = ToLogical(r.x, scale_), y = ToLogical(r.y, scale_);
  return {x, y, x + r.w / scale_, y + r.h / scale_};
}

// The usable bounds are what SDL reads of the desktop's work area (on X11, _NET_WORKAREA).
TRect SdlBackend::WorkArea() const {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return ScreenRect();
  return LogicalArea({r.x, r.y, r.x + r.w, r.y + r.h}, scale_);
}

void SdlBackend::FitMainWindow(std::int32_t width, std::int32_t height) {
  if (named_scale_ || windows_made_) return;
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return;
  const std::int32_t fitting = FittingScale(scale_, width, height, r.w, r.h);
  if (fitting == scale_) return;
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
               FittedScaleNote(scale_, fitting, width, height, r.w, r.h).c_str());
  scale_ = fitting;
  // The icon is drawn at the windows' scale.
  SetIcon(icon_);
}

void SdlBackend::SetIcon(const kiv::WindowIcon& icon) {
  if (&icon != &icon_) icon_ = icon;
  if (icon_surface_) SDL_FreeSurface(icon_surface_);
  icon_surface_ = CreateIcon(icon_, scale_);
}

}  // namespace kiv
