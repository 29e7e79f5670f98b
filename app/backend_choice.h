#pragma once
// Which window system the program shows its windows on. The native X11 backend where an X
// display is named, SDL2 otherwise (Wayland and the rest). KIV_BACKEND=x11 or =sdl decides
// instead; any other value is an error. KIV_SCALE=1, 2 or 3 sets the windows' device scale
// rather than the one the screen's density gives. KIV_KEYBOARD=1 lets the keyboard reach every
// grid of the windows; 0 or unset leaves them to the pointer.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

enum class BackendKind { X11, Sdl };

// From the values of KIV_BACKEND and DISPLAY (null when unset). Throws std::invalid_argument for
// an unknown KIV_BACKEND.
BackendKind ChooseBackend(const char* kiv_backend, const char* display);

// The device scale that KIV_SCALE names (null when unset), or 0 when it names none and the
// backend takes the screen's. Throws std::invalid_argument for anything but 1, 2 or 3.
std::int32_t ChooseScale(const char* kiv_scale);

// A value from outside (the environment, the command line) made safe to print in a message: in
// single quotes, at most 40 characters of it, with quotes, backslashes and every byte that is
// not printable ASCII written as escapes, so that it can neither flood nor drive the terminal.
std::string Quoted(std::string_view value);

// Whether KIV_KEYBOARD (null when unset) asks for keyboard access to the grids. Throws
// std::invalid_argument for anything but 1 or 0.
bool ChooseKeyboard(const char* kiv_keyboard);
