#pragma once
// Text: FreeType glyphs, anti-aliased grey, blended in the font's colour. Faces are found through
// a fixed alias table ("Arial", "MS Sans Serif") and fontconfig for any other name.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/graphics/graphics_context.h"
#include "platform/graphics/raster.h"

namespace kiv {

namespace text {

// The sum of the advances of the text's glyphs, in pixels.
std::int32_t Width(kiv::GraphicsContext& context, const TFont& font, std::string_view utf8);
// The height of the font's cell (ascent + descent), in pixels.
std::int32_t Height(kiv::GraphicsContext& context, const TFont& font, std::string_view utf8);
// Draws the glyphs (no background) with the top-left of the text's cell at `at`, in canvas
// coordinates. Returns the bitmap area changed.
TRect Draw(kiv::GraphicsContext& context, const raster::Target& t, const TFont& font, TPoint at,
           std::string_view utf8);

// The texts drawn last, kept as pixels, which a graphics context keeps.
std::unique_ptr<RunCache, RunCacheDeleter> MakeRunCache();

}  // namespace text

}  // namespace kiv
