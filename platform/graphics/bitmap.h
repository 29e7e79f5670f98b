#pragma once
// A 32-bit framebuffer: rows top to bottom, one 32-bit pixel value per pixel, in one of two
// orders of red and blue. The rows may lie in memory of the bitmap's own or in memory that it
// only wraps (a window surface, a shared-memory image), so that drawing goes straight into the
// image that the window system shows.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/types.h"

namespace kiv {

// A pixel as stored in a bitmap: 0x00RRGGBB or 0x00BBGGRR, as the bitmap's PixelOrder says.
using PixelValue = std::uint32_t;

// Where red and blue lie in a pixel value. Green is always bits 8 to 15 and drawing leaves the
// top byte 0.
enum class PixelOrder : Byte {
  Bgr,  // 0x00BBGGRR, TColor's own order: red in the low byte
  Rgb,  // 0x00RRGGBB: X11's 24- and 32-bit TrueColor, SDL's RGB888 and ARGB8888
};

constexpr PixelValue SwapRedBlue(PixelValue v) {
  return (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
}
static_assert(SwapRedBlue(0x00112233) == 0x00332211);

// An RGB colour (no system colour) as a pixel value of `order`, and back: the conversion is its
// own inverse.
constexpr PixelValue ToPixel(TColor rgb, PixelOrder order) {
  return order == PixelOrder::Bgr ? rgb : SwapRedBlue(rgb);
}
constexpr TColor FromPixel(PixelValue v, PixelOrder order) { return ToPixel(v, order); }
static_assert(ToPixel(RGB(0x11, 0x22, 0x33), PixelOrder::Rgb) == 0x00112233);

class Bitmap {
 public:
  Bitmap() = default;
  // Storage of its own, every pixel `fill`.
  Bitmap(std::int32_t width, std::int32_t height, TColor fill = clBlack,
         PixelOrder order = PixelOrder::Bgr);
  // A view of `height` rows of `width` pixels that someone else owns, `stride` pixels apart from
  // one row's start to the next (a byte pitch divided by 4). The memory must outlive the view, or
  // its next Wrap or Resize; the view never frees it.
  static Bitmap Wrapping(PixelValue* pixels, std::int32_t width, std::int32_t height,
                         std::size_t stride, PixelOrder order);

  // A copy has storage of its own, rows `width` pixels apart, in the same order.
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  TRect Bounds() const { return {0, 0, width_, height_}; }
  // Pixels from the start of one row to the start of the next: at least Width().
  std::size_t Stride() const { return stride_; }
  PixelOrder Order() const { return order_; }
  bool OwnsPixels() const { return owned_; }

  // Points the bitmap at other memory, as Wrapping does; storage of its own is freed.
  void Wrap(PixelValue* pixels, std::int32_t width, std::int32_t height, std::size_t stride,
            PixelOrder order);
  // Gives the bitmap storage of its own of the new size, in its order, every pixel `fill`; the
  // old pixels are lost (a wrapped bitmap lets go of the memory it wrapped).
  void Resize(std::int32_t width, std::int32_t height, TColor fill = clBlack);

  // The pixel value of an RGB colour in this bitmap's order, and the colour of a pixel value.
  // Drawing converts its colours once with PixelOf and then works on pixel values.
  PixelValue PixelOf(TColor rgb) const { return ToPixel(rgb, order_); }
  TColor ColorOf(PixelValue v) const { return FromPixel(v, order_); }

  // Pixel access is unchecked in Row, which gives pixel values; Pixel and SetPixel speak TColor
  // whatever the order, and ignore points outside.
  TColor Pixel(std::int32_t x, std::int32_t y) const;
  void SetPixel(std::int32_t x, std::int32_t y, TColor c);
  PixelValue* Row(std::int32_t y) { return pixels_ + std::size_t(y) * stride_; }
  const PixelValue* Row(std::int32_t y) const { return pixels_ + std::size_t(y) * stride_; }

  // Fills the part of r that lies inside the bitmap with an RGB colour.
  void Fill(const TRect& r, TColor rgb);

 private:
  void CopyFrom(const Bitmap& other);

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t stride_ = 0;
  PixelOrder order_ = PixelOrder::Bgr;
  bool owned_ = true;
  PixelValue* pixels_ = nullptr;  // storage_.data(), or the memory wrapped
  std::vector<PixelValue> storage_;
};

// Sets n pixels from p on to v, several pixels per store. The short runs of outlines and bevels
// (a few pixels per row) are stored one by one here, without a call.
void FillPixelRun(PixelValue* p, std::size_t n, PixelValue v);
// Sets w pixels from p on to v in each of h rows, `pitch` pixels apart.
void FillPixelRect(PixelValue* p, std::size_t pitch, std::size_t w, std::size_t h, PixelValue v);
// Sets n pixels down a column from p, `pitch` pixels apart: eight rows a step, the last few
// entered by their number (the sides of cells are a few dozen rows tall).
inline void FillPixelColumn(PixelValue* p, std::size_t pitch, std::size_t n, PixelValue v) {
  for (PixelValue* const end = p + (n & ~std::size_t(7)) * pitch; p != end; p += 8 * pitch)
    for (std::size_t k = 0; k < 8; ++k) p[k * pitch] = v;
  switch (n & 7) {
    case 7: p[6 * pitch] = v; [[fallthrough]];
    case 6: p[5 * pitch] = v; [[fallthrough]];
    case 5: p[4 * pitch] = v; [[fallthrough]];
    case 4: p[3 * pitch] = v; [[fallthrough]];
    case 3: p[2 * pitch] = v; [[fallthrough]];
    case 2: p[pitch] = v; [[fallthrough]];
    case 1: p[0] = v; [[fallthrough]];
    default: break;
  }
}
// Runs shorter than eight pixels take two stores that overlap where the run is shorter than
// both, whatever its length: the pen's few pixels at each end of a row of an outline.
inline void FillPixels(PixelValue* p, std::size_t n, PixelValue v) {
  if (n >= 8) return FillPixelRun(p, n, v);
  if (n >= 4) {
    const PixelValue four[4] = {v, v, v, v};
    std::memcpy(p, four, sizeof four), std::memcpy(p + n - 4, four, sizeof four);
  } else if (n >= 2) {
    const PixelValue two[2] = {v, v};
    std::memcpy(p, two, sizeof two), std::memcpy(p + n - 2, two, sizeof two);
  } else if (n == 1) {
    *p = v;
  }
}

}  // namespace kiv
