#pragma once
// A window's presentable image: 32-bit pixels in the visual's order, put on the window by
// rectangles. In memory shared with the server (MIT-SHM) when it can see ours: a put is then a
// small request and the server copies from our memory. Otherwise (a server on another machine,
// or KIV_X11_NO_SHM=1) a plain XImage whose pixels travel in the request.

#include <cstdint>
#include <vector>

#include "platform/graphics/types.h"

#include "platform/backends/x11/x11_display.h"

#include <X11/extensions/XShm.h>  // after Xlib, which it needs

namespace kiv {

class X11Image {
 public:
  // Width and height of at least 1.
  X11Image(X11Display& x, std::int32_t width, std::int32_t height);
  ~X11Image();
  X11Image(const X11Image&) = delete;
  X11Image& operator=(const X11Image&) = delete;

  std::uint32_t* Pixels() const { return reinterpret_cast<std::uint32_t*>(image_->data); }
  std::int32_t Stride() const { return image_->bytes_per_line; }  // in bytes
  std::int32_t Width() const { return image_->width; }
  std::int32_t Height() const { return image_->height; }
  X11PixelOrder Order() const { return x_.PixelOrder(); }
  bool Shared() const { return shared_; }
  std::uint32_t* Row(std::int32_t y) const {
    return reinterpret_cast<std::uint32_t*>(image_->data + std::ptrdiff_t(y) * Stride());
  }
  // A row as bytes, for pixels other than 32 bits (a Masked order).
  unsigned char* Bytes(std::int32_t y) const {
    return reinterpret_cast<unsigned char*>(image_->data + std::ptrdiff_t(y) * Stride());
  }
  int BytesPerPixel() const { return image_->bits_per_pixel / 8; }

  // Puts `area` (clipped to the image) at the same place of `window`. The last put of a frame
  // asks for a completion event, counted in X11Display::PutsInFlight until it comes: until
  // then the server may still be reading the pixels.
  void Put(::Window window, GC gc, const TRect& area, bool last_of_frame);

  // A sum of the pixels of these areas, for X11Display's audit of frames in flight.
  std::uint64_t Sum(const std::vector<TRect>& areas) const;

 private:
  bool CreateShared();
  void CreatePlain();

  X11Display& x_;
  std::int32_t width_;
  std::int32_t height_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  std::vector<TRect> audited_;  // the areas of the frame being put, when the puts are audited
};

}  // namespace kiv
