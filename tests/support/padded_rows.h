#pragma once
// Rows of 0x00RRGGBB pixels with padding after each, the way a window surface or an X image lays
// them out, for drawing the same picture in both pixel orders: after the same calls, a bitmap of
// TColor's order and a view of these rows must hold the same colour at every pixel, and the
// padding must be as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/graphics/bitmap.h"

class PaddedRows {
 public:
  static constexpr std::size_t kPad = 5;                   // pixels after each row
  static constexpr kiv::PixelValue kPadding = 0xA55AC33C;  // what they hold throughout

  PaddedRows(std::int32_t width, std::int32_t height, kiv::TColor background)
      : width_(width), height_(height), rows_(Stride() * std::size_t(height) + kPad, kPadding) {
    View().Fill({0, 0, width, height}, background);
  }
  PaddedRows(const PaddedRows&) = delete;
  PaddedRows& operator=(const PaddedRows&) = delete;

  std::size_t Stride() const { return std::size_t(width_) + kPad; }
  // A bitmap that draws into the rows.
  kiv::Bitmap View() {
    return kiv::Bitmap::Wrapping(rows_.data(), width_, height_, Stride(), kiv::PixelOrder::Rgb);
  }

  // Every pixel of the rows is the pixel of `bgr` with red and blue swapped (so Pixel reads the
  // same colour and the top byte is the same), and every padding value is untouched.
  ::testing::AssertionResult SameAs(const kiv::Bitmap& bgr) const {
    if (bgr.Width() != width_ || bgr.Height() != height_ || bgr.Order() != kiv::PixelOrder::Bgr)
      return ::testing::AssertionFailure() << "not a bitmap of TColor's order of the same size";
    char at[96];
    for (std::int32_t y = 0; y < height_; ++y) {
      const kiv::PixelValue* row = rows_.data() + std::size_t(y) * Stride();
      for (std::int32_t x = 0; x < width_; ++x)
        if (row[x] != kiv::SwapRedBlue(bgr.Row(y)[x])) {
          std::snprintf(at, sizeof at, "pixel (%d, %d) is %08X in 0x00RRGGBB, %08X in 0x00BBGGRR",
                        x, y, row[x], bgr.Row(y)[x]);
          return ::testing::AssertionFailure() << at;
        }
      for (std::size_t x = std::size_t(width_); x < Stride(); ++x)
        if (row[x] != kPadding)
          return ::testing::AssertionFailure() << "padding after row " << y << " overwritten";
    }
    for (std::size_t i = Stride() * std::size_t(height_); i < rows_.size(); ++i)
      if (rows_[i] != kPadding)
        return ::testing::AssertionFailure() << "memory after the last row overwritten";
    return ::testing::AssertionSuccess();
  }

 private:
  std::int32_t width_, height_;
  std::vector<kiv::PixelValue> rows_;
};

// The pixels of `b` that are not `background`: a scene that draws nearly nothing proves nothing.
inline std::int64_t InkPixels(const kiv::Bitmap& b, kiv::TColor background) {
  std::int64_t n = 0;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != background;
  return n;
}
