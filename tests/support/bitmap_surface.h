#pragma once
// A canvas surface over a plain bitmap, for tests of the pixels: the canvas's origin and clip are
// set by the test, and every area that a call reports as changed is recorded.

#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

class BitmapSurface : public CanvasSurface {
 public:
  explicit BitmapSurface(std::int32_t width, std::int32_t height, TColor fill = clWhite)
      : bitmap(width, height, fill), clip(bitmap.Bounds()) {}

  Bitmap& Target(TPoint& o, TRect& c) override;
  void Damaged(const TRect& area) override { damaged.push_back(area); }

  // The union of every recorded area.
  TRect DamagedArea() const;
  // The bounding box of the pixels that differ from `background`.
  TRect InkBounds(TColor background) const;

  Bitmap bitmap;
  TPoint origin;
  TRect clip;
  std::vector<TRect> damaged;
};
