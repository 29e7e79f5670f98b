#pragma once
// The one rule for an X screen's density, which both backends that run on X11 follow (the SDL
// backend through the libX11 that SDL loaded, which it does not link): the Xft.dpi resource of
// the server's own resource database, RESOURCE_MANAGER, which the desktop sets for the screen it
// runs on. The files in the home folder that XGetDefault would also read describe no particular
// screen, so two programs on one display could otherwise choose two scales. The value counts only
// as a plain decimal number (DpiOfText).

#include <cstdint>

// The platform's headers before Xlib's, whose macros (None, SyncPointer, ...) they would meet.
#include "platform/ui/device_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace kiv {

// The resource manager's calls, from whichever libX11 the caller has.
struct XrmCalls {
  void (*initialize)();
  XrmDatabase (*string_database)(const char*);
  Bool (*get_resource)(XrmDatabase, const char*, const char*, char**, XrmValue*);
  void (*destroy_database)(XrmDatabase);
};

// The scale that the text of the server's resource database gives (XResourceManagerString; null
// when the server has none): 1 without an Xft.dpi resource that is a plain number.
inline std::int32_t ScaleOfResourceText(const char* resources, const XrmCalls& xrm) {
  if (!resources) return 1;
  xrm.initialize();
  const XrmDatabase db = xrm.string_database(resources);
  if (!db) return 1;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  // A string resource's value ends in a NUL.
  if (xrm.get_resource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi = DpiOfText(value.addr);
  xrm.destroy_database(db);
  return ScaleForDpi(dpi);
}

}  // namespace kiv
