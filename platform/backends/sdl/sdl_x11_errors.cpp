#include "platform/backends/sdl/sdl_x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous_handler = nullptr;

int IgnoreLateWakeups(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return previous_handler ? previous_handler(display, e) : 0;
}

// SDL loads libX11 at run time, privately; loading it first makes it the same library.
SetErrorHandler Setter(void* library) {
  return library ? reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler")) : nullptr;
}

}  // namespace

X11WakeupErrors::X11WakeupErrors() {
  library_ = dlopen("libX11.so.6", RTLD_LAZY);
  if (const SetErrorHandler set = Setter(library_)) previous_handler = set(IgnoreLateWakeups);
}

X11WakeupErrors::~X11WakeupErrors() {
  if (!library_) return;
  if (const SetErrorHandler set = Setter(library_)) set(previous_handler);
  previous_handler = nullptr;
  dlclose(library_);
}
