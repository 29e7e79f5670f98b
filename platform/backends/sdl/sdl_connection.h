#pragma once
// The descriptor of the connection to the window system under SDL, for waiting on it together
// with the loop's other sources. Apart from the backend because it needs SDL_syswm.h, which
// brings X11's names (a Font among them).

struct SDL_Window;

// The X connection's descriptor, found through one of the program's windows; -1 where SDL does
// not run on X11 (the loop then waits in SDL alone and other sources are not served).
int ConnectionDescriptor(SDL_Window* window);
