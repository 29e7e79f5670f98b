// xpixel X Y [X Y ...]: prints the colour of each screen pixel as RRGGBB, 8 bits a channel, as
// the server holds it on a screen of any depth and visual (the colormap answers for it), one
// per line. For checks on screens other than 24-bit, where screenshot tools differ.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::fprintf(stderr, "usage: xpixel X Y [X Y ...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xpixel: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  const Colormap colormap = DefaultColormap(d, DefaultScreen(d));
  for (int i = 1; i + 1 < argc; i += 2) {
    const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
    XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
      std::printf("none\n");
      continue;
    }
    XColor c{};
    c.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(d, colormap, &c);
    std::printf("%02X%02X%02X\n", c.red >> 8, c.green >> 8, c.blue >> 8);
  }
  XCloseDisplay(d);
  return 0;
}
