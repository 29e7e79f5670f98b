// The floor of the hover comparison: the least a program can do on X11 to answer a crossing
// pointer move of the benchmark scene (bench/README.md). It keeps one MIT-SHM image of the
// client area; at start it fills the whole image with the scene (background, button faces, text
// panel) and puts it; on a move from one button to the next it fills just the two 100 x 40 faces,
// the one left plain and the one entered highlighted, and puts just those two rectangles, asking
// for one completion event for the pair. The server reads the image after the request, so
// nothing is drawn into it again before that completion arrives: a move that comes earlier is
// drawn when it does. No text, no edges, no pictograms, no other toolkit: any program that shows
// this scene and answers the pointer through the X server does at least this much.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "floor_scene.h"

namespace {

using namespace floor_scene;

Display* d = nullptr;
Window win = 0;
GC gc = nullptr;
XImage* image = nullptr;
XShmSegmentInfo segment{};
int completion_type = 0;

// The first row pixel by pixel, the others copied from it: the fewest instructions for a fill
// without hand-written vector code.
void Fill(Rect r, std::uint32_t rgb) {
  char* first = image->data + std::size_t(r.y) * std::size_t(image->bytes_per_line) +
                std::size_t(r.x) * sizeof rgb;
  auto* pixel = reinterpret_cast<std::uint32_t*>(first);
  for (int x = 0; x < r.w; ++x) pixel[x] = rgb;
  for (int y = 1; y < r.h; ++y)
    std::memcpy(first + std::size_t(y) * std::size_t(image->bytes_per_line), first,
                std::size_t(r.w) * sizeof rgb);
}

void Put(Rect r, bool completion) {
  XShmPutImage(d, win, gc, image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h), completion);
}

// Kept out of line: bench/report.py counts its calls to check that every move was drawn.
[[gnu::noinline]] void DrawButton(int n, bool hot) { Fill(ButtonRect(n), hot ? kHotFace : kFace); }

void DrawAll() {
  Fill({0, 0, kWidth, kHeight}, kBackground);
  for (int n = 0; n < kButtons; ++n) DrawButton(n, false);
  Fill(kPanelOuter, kPanelFrame);
  Fill(kPanelInner, kPanel);
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  d = XOpenDisplay(nullptr);
  if (!d) return Fail("cannot open the display");
  if (!XShmQueryExtension(d)) return Fail("the X server has no MIT-SHM");
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  if (DefaultDepth(d, screen) != 24 || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
    return Fail("the screen is not 24-bit RGB");
  image = XShmCreateImage(d, visual, 24, ZPixmap, nullptr, &segment, unsigned(kWidth),
                          unsigned(kHeight));
  if (!image || image->bits_per_pixel != 32) return Fail("no 32-bit shared-memory image");
  segment.shmid =
      shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  if (segment.shmid < 0) return Fail("no shared memory");
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = True;
  const bool attached = image->data != reinterpret_cast<char*>(-1) && XShmAttach(d, &segment);
  XSync(d, False);
  // Marked for removal now, so that no segment outlives the program, however it ends.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) return Fail("cannot attach the shared memory");
  completion_type = XShmGetEventBase(d) + ShmCompletion;

  // Centred on the 1280 x 1024 screen, as the other programs are. No background: the first put
  // covers the whole window.
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | PointerMotionMask | LeaveWindowMask;
  win = XCreateWindow(d, RootWindow(d, screen), 259, 214, unsigned(kWidth), unsigned(kHeight), 0,
                      24, InputOutput, visual, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(d, win, "arraybutton examples");
  Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, win, &wm_delete, 1);
  XDefineCursor(d, win, XCreateFontCursor(d, XC_left_ptr));
  gc = XCreateGC(d, win, 0, nullptr);
  XSetGraphicsExposures(d, gc, False);
  DrawAll();
  XMapWindow(d, win);

  int shown = -1;     // the button drawn highlighted
  int wanted = -1;    // the button under the pointer
  bool busy = false;  // a put is in flight: the image is the server's until its completion
  bool exposed = false;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == wm_delete) break;
    if (e.type == completion_type) busy = false;
    if (e.type == Expose && e.xexpose.count == 0) exposed = true;
    if (e.type == MotionNotify) wanted = HitTest(e.xmotion.x, e.xmotion.y);
    if (e.type == LeaveNotify) wanted = -1;
    if (busy) continue;
    if (exposed) {
      Put({0, 0, kWidth, kHeight}, true);
      busy = true;
      exposed = false;
    } else if (wanted != shown) {
      if (shown >= 0) DrawButton(shown, false);
      if (wanted >= 0) DrawButton(wanted, true);
      // One completion for the pair: only the last of the two puts asks for it.
      if (shown >= 0) Put(ButtonRect(shown), wanted < 0);
      if (wanted >= 0) Put(ButtonRect(wanted), true);
      shown = wanted;
      busy = true;
    } else {
      continue;
    }
    XFlush(d);
  }
  XShmDetach(d, &segment);
  XCloseDisplay(d);
  shmdt(segment.shmaddr);
  return 0;
}
