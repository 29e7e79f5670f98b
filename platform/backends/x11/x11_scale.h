#pragma once
// The device scale of an X screen, from the Xft.dpi resource that desktops set for their density
// (and that toolkits read for theirs): the nearest whole multiple of 96 dpi, 1 to 3. No resource,
// or one that is no number, is a scale of 1.

#include <cstdint>

// The platform's headers before Xlib's, whose macros (None, SyncPointer, ...) they would meet.
#include "platform/ui/device_scale.h"

#include <X11/Xlib.h>

// From the text of the server's resource database (XResourceManagerString), null when it has
// none.
std::int32_t ScaleOfResources(const char* resources);

// The scale of the display's screen.
std::int32_t ScaleOfDisplay(::Display* d);
