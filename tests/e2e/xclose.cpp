// xclose TITLE: asks every window titled TITLE to close, as a window manager's close box does,
// by sending it WM_DELETE_WINDOW. Destroying the window instead would pull it away from under
// its program. Exits 0 when at least one window was asked, 1 when none has that title.

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

// The title as set by UTF-8 aware programs, else the classic WM_NAME.
std::string TitleOf(Display* d, Window w) {
  const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// A window asked to close may be gone, with its program's other windows, before the walk
// reaches it again or them: such a window is skipped, not an error.
int IgnoreVanishedWindows(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  std::fprintf(stderr, "xclose: X error %d (request %d)\n", e->error_code, e->request_code);
  return 0;
}

int AskToClose(Display* d, Window w, const char* title) {
  int asked = 0;
  if (TitleOf(d, w) == title) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    ++asked;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) asked += AskToClose(d, children[i], title);
    if (children) XFree(children);
  }
  return asked;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xclose TITLE\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xclose: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreVanishedWindows);
  const int asked = AskToClose(d, DefaultRootWindow(d), argv[1]);
  XSync(d, False);
  XCloseDisplay(d);
  if (asked == 0) {
    std::fprintf(stderr, "xclose: no window titled '%s'\n", argv[1]);
    return 1;
  }
  return 0;
}
