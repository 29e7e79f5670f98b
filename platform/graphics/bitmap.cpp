#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
  for (std::int32_t y = a.Top; y < a.Bottom; ++y)
    FillPixels(Row(y) + a.Left, std::size_t(a.Right - a.Left), rgb);
}

// Rows of a control are a few dozen to a few hundred pixels: the stores are written out so that
// they are wide at every optimisation level, not only where the compiler vectorises std::fill.
void FillPixelRun(TColor* p, std::size_t n, TColor c) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(std::int32_t(c));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), four);
  }
  if (i + 4 <= n) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
    i += 4;
  }
#endif
  const std::uint64_t two = std::uint64_t(c) << 32 | c;
  for (; i + 2 <= n; i += 2) std::memcpy(p + i, &two, sizeof two);
  if (i < n) p[i] = c;
}
