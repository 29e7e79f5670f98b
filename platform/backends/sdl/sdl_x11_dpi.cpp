#include "platform/backends/sdl/sdl_x11_dpi.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include "platform/ui/device_scale.h"

// A connection of its own, open only for the question: SDL's connection cannot be reached before
// its first window is made, and the windows' size depends on the answer.
double XftDpiOfDisplay() {
  void* library = dlopen("libX11.so.6", RTLD_LAZY);
  if (!library) return 0;
  using Open = Display* (*)(const char*);
  using Default = char* (*)(Display*, const char*, const char*);
  using Close = int (*)(Display*);
  const auto open = reinterpret_cast<Open>(dlsym(library, "XOpenDisplay"));
  const auto get = reinterpret_cast<Default>(dlsym(library, "XGetDefault"));
  const auto close = reinterpret_cast<Close>(dlsym(library, "XCloseDisplay"));
  double dpi = 0;
  if (open && get && close) {
    if (Display* d = open(nullptr)) {
      dpi = DpiOfText(get(d, "Xft", "dpi"));
      close(d);
    }
  }
  dlclose(library);
  return dpi;
}
