#pragma once
// What the X11 backend reads of its screen at start: the device scale, from the Xft.dpi resource
// that desktops set for their density (and that toolkits read for theirs), the nearest whole
// multiple of 96 dpi, 1 to 3 (no resource, or one that is no plain number, is a scale of 1); and
// the work area that a desktop's panels leave, from the root window's _NET_WORKAREA.

#include <cstdint>

// The platform's headers before Xlib's, whose macros (None, SyncPointer, ...) they would meet.
#include "platform/graphics/types.h"
#include "platform/ui/device_scale.h"

#include <X11/Xlib.h>

namespace kiv {

// From the text of the server's resource database (XResourceManagerString), null when it has
// none.
std::int32_t ScaleOfResources(const char* resources);

// The scale of the display's screen.
std::int32_t ScaleOfDisplay(::Display* d);

// The work area that one desktop's entry of _NET_WORKAREA (x, y, width, height; `count` values
// read) gives on a screen of the given size, in device pixels: the part of it on the screen. The
// whole screen when the entry is missing, short, or leaves nothing of the screen.
TRect WorkAreaOfEntry(const long* entry, unsigned long count, std::int32_t screen_width,
                      std::int32_t screen_height);

// The work area of the display's screen in device pixels, read from the root window with two
// requests of a fixed, small length (the current desktop, then its entry).
struct WorkAreaAtoms {
  Atom current_desktop = 0, workarea = 0;  // _NET_CURRENT_DESKTOP and _NET_WORKAREA
};
TRect WorkAreaOfDisplay(::Display* d, int screen, const WorkAreaAtoms& atoms);

}  // namespace kiv
