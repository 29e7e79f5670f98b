#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/graphics/pixel_rows.h"

namespace kiv {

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
  FillPixelRect(Row(a.Top) + a.Left, stride_, std::size_t(a.Right - a.Left),
                std::size_t(a.Bottom - a.Top), PixelOf(rgb));
}

// Rows of a control are a few dozen to a few hundred pixels: eight-pixel stores, the first and
// last of a row where they fall, the others on 32-byte boundaries.
KIV_WIDE_STORES void FillPixelRect(PixelValue* p, std::size_t pitch, std::size_t w, std::size_t h,
                                   PixelValue c) {
  if (w == 0) return;
  if (w == 1) return FillPixelColumn(p, pitch, h, c);  // the vertical edges of cells
  if (w < 8) {
    // Two stores a row that overlap where the row is shorter than both: the edges of cells at
    // scale 2 and the short rows of curves.
    const std::uint64_t two = std::uint64_t(c) << 32 | c;
    const PixelValue four[4] = {c, c, c, c};
    const std::size_t last = w >= 4 ? w - 4 : w - 2;
    for (std::size_t y = 0; y < h; ++y, p += pitch)
      if (w >= 4)
        std::memcpy(p, four, sizeof four), std::memcpy(p + last, four, sizeof four);
      else
        std::memcpy(p, &two, sizeof two), std::memcpy(p + last, &two, sizeof two);
    return;
  }
  const EightPixels eight = {c, c, c, c, c, c, c, c};
  const auto store = [&eight](PixelValue* at) { std::memcpy(at, &eight, sizeof eight); };
  if (w <= 16 * 8) {
    // The faces of cells: the row's stores one after the other, without a loop.
    for (std::size_t y = 0; y < h; ++y, p += pitch)
      kiv::ForRowSteps<8>(w, [&](std::size_t i) { store(p + i); });
    return;
  }
  if (w <= 2 * 16 * 8) {
    // And at scale 2: the first 128 pixels so, then the rest of the row, at least eight pixels
    // that end it.
    const std::size_t rest = std::max<std::size_t>(w - 16 * 8, 8);
    for (std::size_t y = 0; y < h; ++y, p += pitch) {
      kiv::ForRowSteps<8>(16 * 8, [&](std::size_t i) { store(p + i); });
      PixelValue* const end_part = p + w - rest;
      kiv::ForRowSteps<8>(rest, [&](std::size_t i) { store(end_part + i); });
    }
    return;
  }
  // A store that straddles two cache lines costs two, and a row rarely starts on a boundary:
  // after a first store at its start, the row is stored from the next 32-byte boundary on, and
  // its last eight pixels once more at its end.
  for (std::size_t y = 0; y < h; ++y, p += pitch) {
    PixelValue* const end = p + w;
    store(p);
    auto* q = reinterpret_cast<PixelValue*>((reinterpret_cast<std::uintptr_t>(p) + sizeof eight) &
                                            ~std::uintptr_t(sizeof eight - 1));
    for (; q + 32 <= end; q += 32) store(q), store(q + 8), store(q + 16), store(q + 24);
    for (; q + 8 <= end; q += 8) store(q);
    store(end - 8);
  }
}

KIV_WIDE_STORES void FillPixelRun(PixelValue* p, std::size_t n, PixelValue c) {
  if (n < 8) return FillPixels(p, n, c);
  const EightPixels eight = {c, c, c, c, c, c, c, c};
  kiv::ForRowSteps<8>(n, [&](std::size_t i) { std::memcpy(p + i, &eight, sizeof eight); });
}

}  // namespace kiv
