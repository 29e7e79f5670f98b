// xconfigure WINDOW X Y: another client's lie about a window's place. It sends the window (an X
// window id, as xdotool prints it) a synthetic ConfigureNotify that puts its client area at
// (X, Y) on the root window, with the window's own size, as a window manager would report a move
// that never happened. The window itself stays where it is.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xconfigure WINDOW X Y\n");
    return 2;
  }
  const Window w = std::strtoul(argv[1], nullptr, 0);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xconfigure: cannot open the display\n");
    return 2;
  }
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) {
    std::fprintf(stderr, "xconfigure: no window %s\n", argv[1]);
    return 1;
  }
  XEvent e{};
  e.xconfigure.type = ConfigureNotify;
  e.xconfigure.event = w;
  e.xconfigure.window = w;
  e.xconfigure.x = std::atoi(argv[2]);
  e.xconfigure.y = std::atoi(argv[3]);
  e.xconfigure.width = a.width;
  e.xconfigure.height = a.height;
  e.xconfigure.border_width = 0;
  e.xconfigure.above = None;
  e.xconfigure.override_redirect = False;
  XSendEvent(d, w, False, StructureNotifyMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
