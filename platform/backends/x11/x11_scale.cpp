#include "platform/backends/x11/x11_scale.h"

#include <X11/Xresource.h>

std::int32_t ScaleOfResources(const char* resources) {
  if (!resources) return 1;
  XrmInitialize();
  const XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return 1;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  // A string resource's value ends in a NUL.
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi = DpiOfText(value.addr);
  XrmDestroyDatabase(db);
  return ScaleForDpi(dpi);
}

// Only the server's resources: the desktop sets them for the screen it runs on. The files in the
// home folder that XGetDefault would also read describe no particular screen.
std::int32_t ScaleOfDisplay(::Display* d) { return ScaleOfResources(XResourceManagerString(d)); }
