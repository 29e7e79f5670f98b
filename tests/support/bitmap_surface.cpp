/*
 * Hands the canvas the test's bitmap with its origin and clip, and reduces the recorded damage and
 * the non-background pixels to bounding rectangles.
 */
#include "tests/support/bitmap_surface.h"

using namespace kiv;

Bitmap& BitmapSurface::Target(TPoint& o, TRect& c) {
  o = origin;
  c = clip;
  return bitmap;
}

TRect BitmapSurface::DamagedArea() const {
  TRect all;
  for (const TRect& r : damaged) all = Union(all, r);
  return all;
}

// Scans the whole bitmap, so at a scale above 1 the box is in device pixels, not logical ones.
TRect BitmapSurface::InkBounds(TColor background) const {
  TRect ink;
  for (std::int32_t y = 0; y < bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Pixel(x, y) != background) ink = Union(ink, {x, y, x + 1, y + 1});
  return ink;
}
