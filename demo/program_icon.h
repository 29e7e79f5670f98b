#pragma once
// The demonstration's icon, which it gives its windows at start-up and which its desktop entry
// shows: a 2 x 2 grid of bevelled buttons, one of them pressed, drawn in code at any whole scale.

#include <cstdint>
#include <vector>

#include "platform/ui/window_icon.h"

namespace kiv {

constexpr std::int32_t IconSize = 32;  // at scale 1

// Pixels 0xAARRGGBB, rows top to bottom; the gaps between the buttons are transparent.
using IconPixels = std::vector<std::uint32_t>;

// The icon IconSize * scale pixels square, for a screen of that device scale: every edge and gap
// is `scale` pixels wide, as the windows' own bevels are.
IconPixels ProgramIconPixels(std::int32_t scale = 1);

// The icon drawn at every scale that a screen may have (1 to MaxScale), for TApplication::SetIcon.
kiv::WindowIcon ProgramIcon();

}  // namespace kiv
