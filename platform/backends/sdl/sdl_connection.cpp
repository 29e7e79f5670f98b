#include "platform/backends/sdl/sdl_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include "platform/backends/x11/xft_dpi.h"

namespace kiv {

namespace {

// The X display and window behind an SDL window; false where SDL does not run on X11.
bool X11Of(SDL_Window* window, Display*& display, ::Window& x_window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x_window = info.info.x11.window;
  return true;
}

// A function of the libX11 that the backend loaded ahead of SDL (X11WakeupErrors), which SDL
// then shares; null when it is not loaded.
template <class F> F X11Function(const char* name) {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return nullptr;
  F f = reinterpret_cast<F>(dlsym(library, name));
  dlclose(library);  // only drops the count taken above: SDL keeps the library loaded
  return f;
}

}  // namespace

int ConnectionDescriptor(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!X11Of(window, display, x_window)) return -1;
  // A field of the display record, read by Xlib's own macro: no call into libX11.
  return ConnectionNumber(display);
}

unsigned long X11WindowOf(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  return X11Of(window, display, x_window) ? x_window : 0;
}

bool X11RootPosition(SDL_Window* window, int& x, int& y) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!X11Of(window, display, x_window)) return false;
  using Translate = Bool (*)(Display*, ::Window, ::Window, int, int, int*, int*, ::Window*);
  const auto translate = X11Function<Translate>("XTranslateCoordinates");
  ::Window child = 0;
  return translate &&
         translate(display, x_window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

unsigned long DestroyedX11Window(const SDL_Event& e) {
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  // Only the server's own: any client may send one.
  if (x.type != DestroyNotify || x.xany.send_event) return 0;
  return x.xdestroywindow.window;
}

namespace {

// Runs as SDL queues each event: the window system's messages go at once, but for the news.
int KeepDestroyedWindows(void*, SDL_Event* e) {
  return e->type != SDL_SYSWMEVENT || DestroyedX11Window(*e) != 0;
}

// Xlib's converters of the input events' wire format, before DropSent replaced them: like
// Xlib's own, they are the process's (and the same for every display).
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent wire_to_event[LASTEvent] = {};

Bool DropSent(Display* display, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7F;
  if (!wire_to_event[type](display, event, wire)) return False;
  return event->xany.send_event ? False : True;
}

}  // namespace

void WatchDestroyedWindows() {
  SDL_SetEventFilter(KeepDestroyedWindows, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void DropSentInput(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!X11Of(window, display, x_window)) return;
  using Set = WireToEvent (*)(Display*, int, WireToEvent);
  const auto set = X11Function<Set>("XESetWireToEvent");
  if (!set) return;
  for (int type : {KeyPress, KeyRelease, ButtonPress, ButtonRelease, MotionNotify, EnterNotify,
                   LeaveNotify, FocusIn, FocusOut})
    if (const WireToEvent previous = set(display, type, DropSent); previous != DropSent)
      wire_to_event[type] = previous;
}

void KeepClientAreaInPlace(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!X11Of(window, display, x_window)) return;
  using Get = Status (*)(Display*, ::Window, XSizeHints*, long*);
  using Set = void (*)(Display*, ::Window, XSizeHints*);
  const auto get = X11Function<Get>("XGetWMNormalHints");
  const auto set = X11Function<Set>("XSetWMNormalHints");
  if (!get || !set) return;
  XSizeHints hints{};
  long supplied = 0;
  if (!get(display, x_window, &hints, &supplied)) hints.flags = 0;
  hints.flags |= PWinGravity;
  hints.win_gravity = StaticGravity;
  set(display, x_window, &hints);
}

// A connection of its own, open only for the question: SDL's connection cannot be reached before
// its first window is made, and the windows' size depends on the answer.
std::int32_t ScaleOfX11Display() {
  using Open = Display* (*)(const char*);
  using Resources = char* (*)(Display*);
  using Close = int (*)(Display*);
  const auto open = X11Function<Open>("XOpenDisplay");
  const auto resources = X11Function<Resources>("XResourceManagerString");
  const auto close = X11Function<Close>("XCloseDisplay");
  const kiv::XrmCalls xrm{
      X11Function<decltype(kiv::XrmCalls::initialize)>("XrmInitialize"),
      X11Function<decltype(kiv::XrmCalls::string_database)>("XrmGetStringDatabase"),
      X11Function<decltype(kiv::XrmCalls::get_resource)>("XrmGetResource"),
      X11Function<decltype(kiv::XrmCalls::destroy_database)>("XrmDestroyDatabase")};
  if (!open || !resources || !close || !xrm.initialize || !xrm.string_database ||
      !xrm.get_resource || !xrm.destroy_database)
    return 1;
  Display* d = open(nullptr);
  if (!d) return 1;
  const std::int32_t scale = kiv::ScaleOfResourceText(resources(d), xrm);
  close(d);
  return scale;
}

}  // namespace kiv
