// xhostile: what another client on the same display may do to a program's windows, found by their
// title. Every command exits 0 when it reached at least one window, 1 when none has that title.
//
//   xhostile key0 TITLE            sends a KeyPress of keycode 0 (XSendEvent), as any client may
//   xhostile destroy TITLE         destroys the windows (XDestroyWindow), as a careless or
//                                  hostile client may; unlike a kill, the program's connection
//                                  stays
//   xhostile soak TITLE N SEED     sends N events of random types and fields to the windows
//
// The soak's events are reproducible from the seed. Fields that name windows, atoms or times get
// random values too, so that the program meets windows it does not know and atoms it never made.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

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

void FindTitled(Display* d, Window w, const char* title, std::vector<Window>& found) {
  if (TitleOf(d, w) == title) found.push_back(w);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) FindTitled(d, children[i], title, found);
  if (children) XFree(children);
}

// Windows that vanish under the soak (the program closed one) are no error of this tool.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// One event of a random core type (KeyPress to MappingNotify, which XSendEvent accepts), every
// byte of it random, then the type and the window set so that the program's own queue gets it.
XEvent RandomEvent(std::mt19937& random, Window w) {
  XEvent e;
  auto* bytes = reinterpret_cast<unsigned char*>(&e);
  for (std::size_t i = 0; i < sizeof e; ++i) bytes[i] = static_cast<unsigned char>(random());
  e.type = int(KeyPress + random() % (MappingNotify - KeyPress + 1));
  e.xany.window = w;
  // Now and then a key of keycode 0, which Xlib's input method once crashed on.
  if (random() % 16 == 0) {
    e.type = int(KeyPress + random() % 2);
    e.xkey.keycode = 0;
  }
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: xhostile key0|destroy TITLE | xhostile soak TITLE N SEED\n");
    return 2;
  }
  const std::string command = argv[1];
  const char* title = argv[2];
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xhostile: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  std::vector<Window> windows;
  FindTitled(d, DefaultRootWindow(d), title, windows);
  if (windows.empty()) {
    std::fprintf(stderr, "xhostile: no window titled '%s'\n", title);
    XCloseDisplay(d);
    return 1;
  }
  if (command == "key0") {
    for (Window w : windows) {
      XEvent e{};
      e.xkey.type = KeyPress;
      e.xkey.window = w;
      e.xkey.root = DefaultRootWindow(d);
      e.xkey.same_screen = True;
      e.xkey.keycode = 0;
      XSendEvent(d, w, True, KeyPressMask, &e);
    }
  } else if (command == "destroy") {
    for (Window w : windows) XDestroyWindow(d, w);
  } else if (command == "soak" && argc == 5) {
    const long n = std::strtol(argv[3], nullptr, 10);
    std::mt19937 random(unsigned(std::strtoul(argv[4], nullptr, 10)));
    for (long i = 0; i < n; ++i) {
      const Window w = windows[random() % windows.size()];
      XEvent e = RandomEvent(random, w);
      XSendEvent(d, w, random() % 2 ? True : False, long(random() & 0x1FFFFFF), &e);
      if (i % 64 == 63) XSync(d, False);
    }
  } else {
    std::fprintf(stderr, "xhostile: unknown command '%s'\n", command.c_str());
    XCloseDisplay(d);
    return 2;
  }
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
