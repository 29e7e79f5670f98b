#pragma once
// A canvas surface over a plain bitmap, for tests of the pixels: the canvas's origin and clip are
// set by the test, and every area that a call reports as changed is recorded. At a scale above 1
// the bitmap holds scale x scale device pixels per logical one, and the origin and clip are
// logical.

#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

class BitmapSurface : public kiv::CanvasSurface {
 public:
  explicit BitmapSurface(std::int32_t width, std::int32_t height, kiv::TColor fill = kiv::clWhite,
                         std::int32_t device_scale = 1)
      : bitmap(width * device_scale, height * device_scale, fill),
        clip{0, 0, width, height},
        scale(device_scale) {}

  kiv::Bitmap& Target(kiv::TPoint& o, kiv::TRect& c) override;
  void Damaged(const kiv::TRect& area) override { damaged.push_back(area); }
  std::int32_t Scale() const override { return scale; }
  kiv::GraphicsContext& Graphics() override { return *graphics; }

  // The union of every recorded area.
  kiv::TRect DamagedArea() const;
  // The bounding box of the pixels that differ from `background`.
  kiv::TRect InkBounds(kiv::TColor background) const;

  kiv::Bitmap bitmap;
  kiv::TPoint origin;
  kiv::TRect clip;
  std::int32_t scale;
  std::vector<kiv::TRect> damaged;
  // Held by pointer, so that a test may return the surface by value.
  std::unique_ptr<kiv::GraphicsContext> graphics = std::make_unique<kiv::GraphicsContext>();
};
