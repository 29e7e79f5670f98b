#include "platform/graphics/bitmap.h"

#include <algorithm>

Bitmap::Bitmap(std::int32_t width, std::int32_t height, TColor fill) {
  Resize(width, height, fill);
}

void Bitmap::Resize(std::int32_t width, std::int32_t height, TColor fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(std::size_t(width_) * std::size_t(height_), fill);
}

TColor Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
  return Row(y)[x];
}

void Bitmap::SetPixel(std::int32_t x, std::int32_t y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = c;
}

void Bitmap::Fill(const TRect& r, TColor rgb) {
  const TRect a = Intersect(r, Bounds());
  if (a.IsEmpty()) return;
  for (std::int32_t y = a.Top; y < a.Bottom; ++y) std::fill(Row(y) + a.Left, Row(y) + a.Right, rgb);
}
