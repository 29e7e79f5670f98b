#include "platform/backends/sdl/sdl_x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace kiv {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

using GetErrorText = int (*)(Display*, int, char*, int);

ErrorHandler previous_handler = nullptr;
GetErrorText get_error_text = nullptr;
std::vector<XID> own_windows;  // the handler is the process's own, and so is what it reads

int IgnoreLateWakeups(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) &&
      std::find(own_windows.begin(), own_windows.end(), e->resourceid) != own_windows.end())
    return 0;
  // Xlib's own handler would end the program; an error is reported, as by the X11 backend, and
  // the program goes on.
  char text[160] = "";
  if (get_error_text) get_error_text(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error: %s (request %d.%d, resource 0x%lx)\n",
               program_invocation_short_name, text, int(e->request_code), int(e->minor_code),
               e->resourceid);
  return 0;
}

// SDL loads libX11 at run time, privately; loading it first makes it the same library.
SetErrorHandler Setter(void* library) {
  return library ? reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler")) : nullptr;
}

}  // namespace

X11WakeupErrors::X11WakeupErrors() {
  library_ = dlopen("libX11.so.6", RTLD_LAZY);
  if (const SetErrorHandler set = Setter(library_)) {
    get_error_text = reinterpret_cast<GetErrorText>(dlsym(library_, "XGetErrorText"));
    previous_handler = set(IgnoreLateWakeups);
  }
}

X11WakeupErrors::~X11WakeupErrors() {
  if (!library_) return;
  if (const SetErrorHandler set = Setter(library_)) set(previous_handler);
  previous_handler = nullptr;
  get_error_text = nullptr;
  own_windows.clear();
  dlclose(library_);
}

void X11WakeupErrors::WindowMade(unsigned long x_window) {
  if (x_window == 0) return;
  // A few in a program's life; the oldest go first.
  if (own_windows.size() >= 256) own_windows.erase(own_windows.begin());
  own_windows.push_back(x_window);
}

}  // namespace kiv
