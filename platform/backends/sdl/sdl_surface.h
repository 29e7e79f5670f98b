#pragma once
// Copies pixels of a backing store, in either pixel order, into an SDL surface of any packed
// format: the fallback for windows whose surface cannot be drawn into directly.

#include "platform/graphics/bitmap.h"

struct SDL_Surface;

namespace kiv {

// Copies `area` of `bitmap` to the same place on `surface`, clipped to both. Returns the part
// copied (empty when none).
TRect CopyToSurface(const Bitmap& bitmap, const TRect& area, SDL_Surface& surface);

}  // namespace kiv
