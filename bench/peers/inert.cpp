// The baseline of the hover measurement: a bare Xlib window of the scene's size that draws once
// and never answers the pointer. It shows just enough of the scene for xwatch to find it (the
// background, the faces of the seven tool buttons, the text panel), sets the arrow cursor as the
// other programs do, and asks for no pointer events. What the X server spends while the pointer
// sweeps over it is the server's own cost of a pointer move over a window (finding the window,
// moving and redrawing the software cursor, the synthetic input itself), which every program
// pays alike and which bench/run subtracts from theirs. With an argument S (1 to 3) everything is
// S times as large, as the scene of a program at device scale S is: the baseline of that program
// is taken on its own screen, at its own size.

#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <cstdlib>

namespace {

int scale = 1;

void Fill(Display* d, Window w, GC gc, int x, int y, int width, int height, unsigned long rgb) {
  XSetForeground(d, gc, rgb);
  XFillRectangle(d, w, gc, x * scale, y * scale, unsigned(width * scale), unsigned(height * scale));
}

void DrawOnce(Display* d, Window w, GC gc) {
  Fill(d, w, gc, 0, 0, 762, 595, 0xF0F0F0);
  for (int n = 0; n < 7; ++n) Fill(d, w, gc, 13 + 105 * n, 13, 100, 40, 0xC0C0C0);
  Fill(d, w, gc, 120, 72, 625, 500, 0x800000);
  Fill(d, w, gc, 121, 73, 623, 498, 0xFFFFE0);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) scale = std::atoi(argv[1]);
  if (scale < 1 || scale > 3) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const int screen = DefaultScreen(d);
  // In the middle of the screen, as the programs place their windows.
  const int width = 762 * scale, height = 595 * scale;
  const int x = (DisplayWidth(d, screen) - width) / 2, y = (DisplayHeight(d, screen) - height) / 2;
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, unsigned(width),
                                       unsigned(height), 0, 0, 0xF0F0F0);
  XStoreName(d, w, "inert");
  Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &wm_delete, 1);
  XDefineCursor(d, w, XCreateFontCursor(d, XC_left_ptr));
  XSelectInput(d, w, ExposureMask);
  const GC gc = XCreateGC(d, w, 0, nullptr);
  XMapWindow(d, w);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == wm_delete) break;
    // Nothing covers the window here (no window manager), so it is drawn once, when mapped.
    if (e.type == Expose && e.xexpose.count == 0) DrawOnce(d, w, gc);
  }
  XCloseDisplay(d);
  return 0;
}
