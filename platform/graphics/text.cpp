#include "platform/graphics/text.h"

// Placeholder until text rendering lands.
namespace text {

std::int32_t Width(const TFont&, std::string_view utf8) { return std::int32_t(utf8.size()) * 6; }
std::int32_t Height(const TFont& font, std::string_view) {
  return font.Height() < 0 ? -font.Height() * 5 / 4 : font.Height();
}
TRect Draw(const raster::Target&, const TFont&, TPoint, std::string_view) { return {}; }

}  // namespace text
