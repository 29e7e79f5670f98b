#pragma once
// Which window system the program shows its windows on. The native X11 backend where an X
// display is named, SDL2 otherwise (Wayland and the rest). KIV_BACKEND=x11 or =sdl decides
// instead; any other value is an error. KIV_SCALE=1, 2 or 3 sets the windows' device scale
// rather than the one the screen's density gives. KIV_X11_NO_SHM=1 keeps the X11 backend from
// sharing memory with the server (0, empty or unset share it). KIV_KEYBOARD=1 lets the keyboard
// reach every grid of the windows; 0 or unset leaves them to the pointer. An error shows the
// value it refuses through ShownValue.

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

// Whether the X11 backend may share memory with the server, from KIV_X11_NO_SHM (null when
// unset). Throws std::invalid_argument for anything but 1, 0 or empty.
bool ChooseSharedMemory(const char* kiv_x11_no_shm);

// A value from outside (the environment, the command line) as an error message may show it: quoted,
// its first 40 bytes with control characters, non-ASCII bytes, the quote and the backslash as \xNN,
// then "..." and the length when it is longer. Whatever the value, the message stays short and
// prints as text.
std::string ShownValue(std::string_view value);

// Whether KIV_KEYBOARD (null when unset) asks for keyboard access to the grids. Throws
// std::invalid_argument for anything but 1 or 0.
bool ChooseKeyboard(const char* kiv_keyboard);
