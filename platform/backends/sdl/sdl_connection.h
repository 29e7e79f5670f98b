#pragma once
// What the backend needs of the window system under SDL that SDL does not give: the connection's
// descriptor, for waiting on it together with the loop's other sources, and the client area's
// place under a window manager. Apart from the backend because it needs SDL_syswm.h, which
// brings X11's names (a Font among them). On X11 the calls go to the libX11 that SDL loaded.

struct SDL_Window;

// The X connection's descriptor, found through one of the program's windows; -1 where SDL does
// not run on X11 (the loop then waits in SDL alone and other sources are not served).
int ConnectionDescriptor(SDL_Window* window);

// Asks the window manager to keep the client area where the program places it (static gravity)
// rather than the frame's outer corner, as the X11 backend does. Call before the first showing.
// Does nothing where SDL does not run on X11.
void KeepClientAreaInPlace(SDL_Window* window);
