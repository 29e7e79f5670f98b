#pragma once
// The Xft.dpi resource of the X display that DISPLAY names, for when SDL reports no density of
// its own (SDL 2.26 asks XRandR for the screen's size in millimetres, which a virtual or
// misreported screen lacks, and ignores the resource that desktops set for their density).
// libX11 is loaded at run time, as SDL itself loads it: the backend does not link it.

// The density in dots per inch, or 0 when there is no X display, no libX11 or no such resource.
double XftDpiOfDisplay();
