#pragma once
// The program's icon, shared by every backend that shows one and by the desktop entry: a 2 x 2
// grid of bevelled buttons, one of them pressed, drawn in code.

#include <array>
#include <cstdint>

constexpr std::int32_t IconSize = 32;

// Pixels 0xAARRGGBB, rows top to bottom; the gaps between the buttons are transparent.
using IconPixels = std::array<std::uint32_t, IconSize * IconSize>;

IconPixels ProgramIconPixels();
