#include "platform/graphics/raster.h"

// Placeholder until the rasteriser lands: fills rectangles, draws nothing else.
namespace raster {

TRect FillRect(const Target& t, const TRect& r, TColor rgb) {
  const TRect a = Intersect(r.Offset(t.origin.X, t.origin.Y), t.clip);
  if (a.IsEmpty()) return {};
  t.bitmap.Fill(a, rgb);
  return a;
}

TRect Line(const Target&, TPoint, TPoint, std::int32_t, TColor) { return {}; }
TRect Rectangle(const Target&, const TRect&, std::int32_t, TColor, std::optional<TColor>) { return {}; }
TRect Ellipse(const Target&, const TRect&, std::int32_t, TColor, std::optional<TColor>) { return {}; }
TRect RoundRect(const Target&, const TRect&, std::int32_t, std::int32_t, std::int32_t, TColor,
                std::optional<TColor>) {
  return {};
}

}  // namespace raster
