#include "platform/backends/x11/x11_scale.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/backends/x11/xft_dpi.h"

namespace kiv {

std::int32_t ScaleOfResources(const char* resources) {
  return kiv::ScaleOfResourceText(
      resources, {XrmInitialize, XrmGetStringDatabase, XrmGetResource, XrmDestroyDatabase});
}

std::int32_t ScaleOfDisplay(::Display* d) { return ScaleOfResources(XResourceManagerString(d)); }

TRect WorkAreaOfEntry(const long* entry, unsigned long count, std::int32_t screen_width,
                      std::int32_t screen_height) {
  const TRect screen{0, 0, screen_width, screen_height};
  if (!entry || count < 4) return screen;
  // Values from another client: any of them may be absurd, so they are cut before adding.
  const auto coordinate = [](long v) {
    return std::int32_t(std::clamp<long>(v, -(1L << 24), 1L << 24));
  };
  const std::int32_t x = coordinate(entry[0]), y = coordinate(entry[1]);
  const TRect area = Intersect({x, y, x + coordinate(entry[2]), y + coordinate(entry[3])}, screen);
  return area.IsEmpty() ? screen : area;
}

namespace {

// At most `length` 32-bit values of a CARDINAL property of the root window from `offset` on,
// in `out`; how many came.
unsigned long ReadCardinals(::Display* d, ::Window root, Atom atom, long offset, long length,
                            long* out) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, root, atom, offset, length, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success)
    return 0;
  if (type != XA_CARDINAL || format != 32 || !data) count = 0;
  // Xlib hands 32-bit values out as longs.
  const long* values = reinterpret_cast<const long*>(data);
  for (unsigned long i = 0; i < count && i < static_cast<unsigned long>(length); ++i)
    out[i] = values[i];
  if (data) XFree(data);
  return std::min(count, static_cast<unsigned long>(length));
}

}  // namespace

TRect WorkAreaOfDisplay(::Display* d, int screen, const WorkAreaAtoms& atoms) {
  const ::Window root = RootWindow(d, screen);
  long desktop = 0;
  if (ReadCardinals(d, root, atoms.current_desktop, 0, 1, &desktop) != 1 || desktop < 0 ||
      desktop > 1023)
    desktop = 0;
  long entry[4] = {};
  const unsigned long count = ReadCardinals(d, root, atoms.workarea, desktop * 4, 4, entry);
  return WorkAreaOfEntry(entry, count, DisplayWidth(d, screen), DisplayHeight(d, screen));
}

}  // namespace kiv
