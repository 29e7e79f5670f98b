#pragma once
// What the backend needs of the window system under SDL that SDL does not give: the connection's
// descriptor, for waiting on it together with the loop's other sources, the client area's place
// under a window manager, and the display's density. Apart from the backend because it needs
// SDL_syswm.h, which brings X11's names (a Font among them). On X11 the calls go to the libX11
// that SDL loaded: the backend does not link it.

#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace kiv {

// The X connection's descriptor, found through one of the program's windows; -1 where SDL does
// not run on X11 (the loop then waits in SDL alone and other sources are not served).
int ConnectionDescriptor(SDL_Window* window);

// The X window behind an SDL window; 0 where SDL does not run on X11.
unsigned long X11WindowOf(SDL_Window* window);

// The client area's top-left on the root window as the X server has it (one round trip); false
// where SDL does not run on X11.
bool X11RootPosition(SDL_Window* window, int& x, int& y);

// Asks SDL to hand over the window system's own messages, and keeps of them only the news that
// the X server destroyed a window (another client may destroy any window): SDL has no event for
// it. Such a message is an SDL_SYSWMEVENT; DestroyedX11Window tells which window it names.
void WatchDestroyedWindows();
// The X window that the server destroyed, when `e` is that news; 0 for any other event.
unsigned long DestroyedX11Window(const SDL_Event& e);

// Drops, as they are read from the connection of `window`'s display, the keys, buttons, moves,
// crossings and focus changes that another client sent (XSendEvent): that input is not the
// user's, any client may send it, and terminals ignore it by default as well. SDL never sees
// them, so neither its key state nor Xlib's input method (whose lookup crashes on a key of
// keycode 0, which only such a client sends) does. Once per display; nothing where SDL does not
// run on X11.
void DropSentInput(SDL_Window* window);

// Asks the window manager to keep the client area where the program places it (static gravity)
// rather than the frame's outer corner, as the X11 backend does. Call before the first showing.
// Does nothing where SDL does not run on X11.
void KeepClientAreaInPlace(SDL_Window* window);

// The scale that the X display that DISPLAY names asks for, by the rule that the X11 backend
// follows too (xft_dpi.h): its server's Xft.dpi resource alone. SDL's own density (SDL 2.26 asks
// XRandR for the screen's size in millimetres, which a virtual or misreported screen lacks) would
// disagree with it on some displays. 1 when there is no X display or no libX11.
std::int32_t ScaleOfX11Display();

}  // namespace kiv
