// xcursor [SHAPE]: prints the pointer's cursor as the X server shows it now, as one line of its
// size, hot spot and a checksum of its pixels. With SHAPE (hand2 or left_ptr, of the cursor
// font), prints that shape's line instead: it puts a small window of its own with that cursor
// under the pointer, reads the cursor, and takes the window away again.

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Describe(Display* d) {
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  if (!image) return {};
  // FNV-1a over the ARGB pixels (Xlib hands them as longs, one pixel each).
  std::uint64_t sum = 1469598103934665603ull;
  for (int i = 0; i < image->width * image->height; ++i) {
    sum ^= std::uint32_t(image->pixels[i]);
    sum *= 1099511628211ull;
  }
  char line[96];
  std::snprintf(line, sizeof line, "%dx%d hot %d,%d sum %016llx", image->width, image->height,
                image->xhot, image->yhot, static_cast<unsigned long long>(sum));
  XFree(image);
  return line;
}

int ShapeOf(const char* name) {
  if (std::strcmp(name, "hand2") == 0) return XC_hand2;
  if (std::strcmp(name, "left_ptr") == 0) return XC_left_ptr;
  return -1;
}

// The cursor seen through a window of our own with that shape, under the pointer.
std::string DescribeShape(Display* d, int shape) {
  const Window root = DefaultRootWindow(d);
  Window r = 0, c = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(d, root, &r, &c, &x, &y, &wx, &wy, &mask);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.cursor = XCreateFontCursor(d, unsigned(shape));
  const Window w = XCreateWindow(d, root, x - 4, y - 4, 8, 8, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, CWOverrideRedirect | CWCursor, &a);
  XMapRaised(d, w);
  XSync(d, False);
  // The server has shown the window's cursor once it has mapped the window under the pointer.
  const std::string seen = Describe(d);
  XDestroyWindow(d, w);
  XSync(d, False);
  XFreeCursor(d, a.cursor);
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && ShapeOf(argv[1]) < 0)) {
    std::fprintf(stderr, "usage: xcursor [hand2|left_ptr]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xcursor: cannot open the display\n");
    return 2;
  }
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(d, &event_base, &error_base)) {
    std::fprintf(stderr, "xcursor: the server has no XFIXES\n");
    return 2;
  }
  const std::string line = argc == 2 ? DescribeShape(d, ShapeOf(argv[1])) : Describe(d);
  XCloseDisplay(d);
  if (line.empty()) return 1;
  std::printf("%s\n", line.c_str());
  return 0;
}
