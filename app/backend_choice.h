#pragma once
// Which window system the program shows its windows on. The native X11 backend where an X
// display is named, SDL2 otherwise (Wayland and the rest). KIV_BACKEND=x11 or =sdl decides
// instead; any other value is an error.

#include <stdexcept>

enum class BackendKind { X11, Sdl };

// From the values of KIV_BACKEND and DISPLAY (null when unset). Throws std::invalid_argument for
// an unknown KIV_BACKEND.
BackendKind ChooseBackend(const char* kiv_backend, const char* display);
