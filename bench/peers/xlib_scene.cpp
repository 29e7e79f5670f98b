// The benchmark scene as a bare Xlib program: core X drawing and core X fonts (misc-fixed 18,
// regular and bold), drawn straight into the window. A 762 x 595 window, a row of seven
// 100 x 40 buttons with pictograms and captions (bold while the pointer is over one), and a
// panel with two lines of text. A hover redraws the two buttons concerned.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

const char* const kCaptions[7] = {"load", "save", "line", "circle", "ellipse", "rect", "roundrect"};

// These are shared by every drawing function, and main sets all of them before the first Expose.
Display* d = nullptr;
Window win = 0;
GC gc = nullptr;
XFontStruct* regular = nullptr;
XFontStruct* bold = nullptr;

// All drawing goes through the one GC, so colour, line width and font stay at whatever was set
// last, and their order matters.
void Color(unsigned long rgb) { XSetForeground(d, gc, rgb); }
void Fill(int x, int y, int w, int h, unsigned long rgb) {
  Color(rgb);
  XFillRectangle(d, win, gc, x, y, unsigned(w), unsigned(h));
}

void DrawButton(int n, bool hot) {
  const int l = 13 + 105 * n, t = 13, w = 100, h = 40, r = l + w, b = t + h;
  Fill(l, t, w, h, 0xC0C0C0);
  for (int i = 0; i < 2; ++i) {
    Fill(l + i, t + i, w - 2 * i, 1, hot ? 0xFFFFFF : 0x808080);
    Fill(l + i, t + i, 1, h - 2 * i, hot ? 0xFFFFFF : 0x808080);
    Fill(l + i, b - 1 - i, w - 2 * i, 1, hot ? 0x202020 : 0x808080);
    Fill(r - 1 - i, t + i, 1, h - 2 * i, hot ? 0x202020 : 0x808080);
  }
  Color(0xE0E0E0);
  // Pictograms use a two-pixel line; the width goes back to 1 after the switch, so later outlines
  // are one pixel wide.
  XSetLineAttributes(d, gc, 2, LineSolid, CapButt, JoinMiter);
  switch (n) {
    case 2: XDrawLine(d, win, gc, l + 5, b - 5, r - 5, t + 5); break;
    // Arc angles are in 64ths of a degree, so 360 * 64 is a full circle.
    case 3: XDrawArc(d, win, gc, l + 34, t + 4, 32, 32, 0, 360 * 64); break;
    case 4: XDrawArc(d, win, gc, l + 8, t + 3, 84, 34, 0, 360 * 64); break;
    case 5:
    case 6: XDrawRectangle(d, win, gc, l + 8, t + 5, 83, 29); break;
    default: break;
  }
  XSetLineAttributes(d, gc, 1, LineSolid, CapButt, JoinMiter);
  XFontStruct* font = hot ? bold : regular;
  XSetFont(d, gc, font->fid);
  Color(0x000000);
  const int len = int(std::strlen(kCaptions[n]));
  const int tw = XTextWidth(font, kCaptions[n], len);
  const int th = font->ascent + font->descent;
  // The text box ascent + descent is centred, and the baseline sits ascent below its top; with
  // ascent 14 and descent 4 that is 13 + 11 + 14 = 38.
  XDrawString(d, win, gc, l + (w - tw) / 2, t + (h - th) / 2 + font->ascent, kCaptions[n], len);
}

void DrawAll() {
  Fill(0, 0, 762, 595, 0xF0F0F0);
  Color(0x808080);
  // XDrawRectangle covers width + 1 by height + 1 pixels, so this outline spans 8 to 747 across
  // and 8 to 57 down.
  XDrawRectangle(d, win, gc, 8, 8, 739, 49);
  for (int n = 0; n < 7; ++n) DrawButton(n, false);
  Fill(120, 72, 625, 500, 0x800000);
  Fill(121, 73, 623, 498, 0xFFFFE0);
  Color(0x000000);
  XSetFont(d, gc, regular->fid);
  const char* lines[2] = {"this project does nothing",
                          "it only demonstrates the arraybutton component"};
  for (int i = 0; i < 2; ++i)
    XDrawString(d, win, gc, 140, 92 + 30 * i + regular->ascent, lines[i],
                int(std::strlen(lines[i])));
}

int HitTest(int x, int y) {
  for (int n = 0; n < 7; ++n)
    if (x >= 13 + 105 * n && x < 113 + 105 * n && y >= 13 && y < 53) return n;
  return -1;
}

XFontStruct* LoadFont(const char* name) {
  XFontStruct* f = XLoadQueryFont(d, name);
  // If the named font is missing, the server's "fixed" font is used.
  return f ? f : XLoadQueryFont(d, "fixed");
}

}  // namespace

int main() {
  d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const int screen = DefaultScreen(d);
  win = XCreateSimpleWindow(d, RootWindow(d, screen), 259, 214, 762, 595, 0, 0, 0xF0F0F0);
  XStoreName(d, win, "arraybutton examples");
  Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, win, &wm_delete, 1);
  XSelectInput(d, win, ExposureMask | PointerMotionMask | LeaveWindowMask);
  gc = XCreateGC(d, win, 0, nullptr);
  regular = LoadFont("-misc-fixed-medium-r-normal--18-*-*-*-*-*-iso8859-1");
  bold = LoadFont("-misc-fixed-bold-r-normal--18-*-*-*-*-*-iso8859-1");
  XMapWindow(d, win);
  int hot = -1;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == wm_delete) break;
    // Only the last Expose of a series (count 0) redraws, so the window is painted once per
    // exposure.
    if (e.type == Expose && e.xexpose.count == 0) {
      DrawAll();
      XFlush(d);
    }
    if (e.type != MotionNotify && e.type != LeaveNotify) continue;
    const int n = e.type == MotionNotify ? HitTest(e.xmotion.x, e.xmotion.y) : -1;
    if (n == hot) continue;
    if (hot >= 0) DrawButton(hot, false);
    if (n >= 0) DrawButton(n, true);
    hot = n;
    // The flush sends the two buttons' requests to the server at once, instead of leaving them in
    // Xlib's buffer.
    XFlush(d);
  }
  XCloseDisplay(d);
  return 0;
}
