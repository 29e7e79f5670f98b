#pragma once
// A 32-bit framebuffer: one TColor (0x00BBGGRR) per pixel, rows top to bottom.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/types.h"

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(std::int32_t width, std::int32_t height, TColor fill = clBlack);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  TRect Bounds() const { return {0, 0, width_, height_}; }

  // Resizes and fills the whole bitmap; the old pixels are lost.
  void Resize(std::int32_t width, std::int32_t height, TColor fill = clBlack);

  // Pixel access is unchecked in Row; Pixel and SetPixel ignore points outside.
  TColor Pixel(std::int32_t x, std::int32_t y) const;
  void SetPixel(std::int32_t x, std::int32_t y, TColor c);
  TColor* Row(std::int32_t y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  const TColor* Row(std::int32_t y) const {
    return pixels_.data() + std::size_t(y) * std::size_t(width_);
  }

  // Fills the part of r that lies inside the bitmap with an RGB colour.
  void Fill(const TRect& r, TColor rgb);

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<TColor> pixels_;
};

// Sets n pixels from p on to c, several pixels per store. The short runs of outlines and bevels
// (a pixel or two per row) are stored one by one here, without a call.
void FillPixelRun(TColor* p, std::size_t n, TColor c);
inline void FillPixels(TColor* p, std::size_t n, TColor c) {
  if (n >= 4) return FillPixelRun(p, n, c);
  for (std::size_t i = 0; i < n; ++i) p[i] = c;
}
