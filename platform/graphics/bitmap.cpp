#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

Bitmap::Bitmap(std::int32_t width, std::int32_t height, TColor fill, PixelOrder order)
    : order_(order) {
  Resize(width, height, fill);
}

Bitmap Bitmap::Wrapping(PixelValue* pixels, std::int32_t width, std::int32_t height,
                        std::size_t stride, PixelOrder order) {
  Bitmap b;
  b.Wrap(pixels, width, height, stride, order);
  return b;
}

Bitmap::Bitmap(const Bitmap& other) { CopyFrom(other); }

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// A vector keeps its buffer when it is moved, so owned pixels stay where they are.
Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_, height_ = other.height_, stride_ = other.stride_;
  order_ = other.order_, owned_ = other.owned_;
  storage_ = std::move(other.storage_);
  pixels_ = owned_ ? storage_.data() : other.pixels_;
  other.width_ = other.height_ = 0, other.stride_ = 0;
  other.owned_ = true;
  other.storage_ = {};
  other.pixels_ = nullptr;
  return *this;
}

void Bitmap::CopyFrom(const Bitmap& other) {
  width_ = other.width_, height_ = other.height_, stride_ = std::size_t(width_);
  order_ = other.order_, owned_ = true;
  storage_.resize(std::size_t(width_) * std::size_t(height_));
  pixels_ = storage_.data();
  for (std::int32_t y = 0; y < height_; ++y) std::copy(other.Row(y), other.Row(y) + width_, Row(y));
}

void Bitmap::Wrap(PixelValue* pixels, std::int32_t width, std::int32_t height, std::size_t stride,
                  PixelOrder order) {
  storage_ = {};
  width_ = std::max(width, 0), height_ = std::max(height, 0);
  stride_ = std::max(stride, std::size_t(width_));
  order_ = order, owned_ = false;
  pixels_ = pixels;
}

void Bitmap::Resize(std::int32_t width, std::int32_t height, TColor fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  stride_ = std::size_t(width_);
  storage_.assign(std::size_t(width_) * std::size_t(height_), PixelOf(fill));
  owned_ = true;
  pixels_ = storage_.data();
}

TColor Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
  return ColorOf(Row(y)[x]);
}

void Bitmap::SetPixel(std::int32_t x, std::int32_t y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = PixelOf(c);
}

void Bitmap::Fill(const TRect& r, TColor rgb) {
  const TRect a = Intersect(r, Bounds());
  if (a.IsEmpty()) return;
  const PixelValue v = PixelOf(rgb);
  for (std::int32_t y = a.Top; y < a.Bottom; ++y)
    FillPixels(Row(y) + a.Left, std::size_t(a.Right - a.Left), v);
}

// Rows of a control are a few dozen to a few hundred pixels: the stores are written out so that
// they are wide at every optimisation level, not only where the compiler vectorises std::fill.
void FillPixelRun(PixelValue* p, std::size_t n, PixelValue c) {
  std::size_t i = 0;
#ifdef __SSE2__
  if (n >= 4) {
    const __m128i four = _mm_set1_epi32(std::int32_t(c));
    const auto store = [&](std::size_t at) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at), four);
    };
    for (; i + 32 <= n; i += 32) {
      store(i), store(i + 4), store(i + 8), store(i + 12);
      store(i + 16), store(i + 20), store(i + 24), store(i + 28);
    }
    for (; i + 4 <= n; i += 4) store(i);
    // The last one to three pixels with the four that end the run, some of them again.
    if (i < n) store(n - 4);
    return;
  }
#endif
  const std::uint64_t two = std::uint64_t(c) << 32 | c;
  for (; i + 2 <= n; i += 2) std::memcpy(p + i, &two, sizeof two);
  if (i < n) p[i] = c;
}
