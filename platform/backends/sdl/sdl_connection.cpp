#include "platform/backends/sdl/sdl_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

int ConnectionDescriptor(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  // A field of the display record, read by Xlib's own macro: no call into libX11.
  return ConnectionNumber(info.info.x11.display);
}
