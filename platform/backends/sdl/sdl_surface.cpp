#include "platform/backends/sdl/sdl_surface.h"

#include <SDL.h>

#include <cstring>
#include <optional>

namespace kiv {

namespace {

// The order of red and blue in the 32-bit formats that X11 visuals give, if `format` is one.
std::optional<PixelOrder> OrderOf(std::uint32_t format) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888: return PixelOrder::Rgb;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888: return PixelOrder::Bgr;
    default: return std::nullopt;
  }
}

// The surface formats of X11 visuals come first; anything else is mapped pixel by pixel.
void CopyRow(const PixelValue* src, PixelOrder order, Byte* dst, std::int32_t n,
             const SDL_PixelFormat& f) {
  if (const std::optional<PixelOrder> to = OrderOf(f.format)) {
    // Rows of 32-bit surfaces are 4-byte aligned; a plain loop over words lets the compiler
    // copy several pixels per instruction.
    const std::uint32_t alpha = f.Amask;
    auto* __restrict out = reinterpret_cast<std::uint32_t*>(dst);
    if (*to == order) {
      for (std::int32_t i = 0; i < n; ++i) out[i] = (src[i] & 0x00FFFFFFu) | alpha;
    } else {
      for (std::int32_t i = 0; i < n; ++i) out[i] = (SwapRedBlue(src[i]) & 0x00FFFFFFu) | alpha;
    }
    return;
  }
  const int bpp = f.BytesPerPixel;
  for (std::int32_t i = 0; i < n; ++i) {
    const TColor c = FromPixel(src[i], order);
    const std::uint32_t v = SDL_MapRGB(&f, GetRValue(c), GetGValue(c), GetBValue(c));
    Byte* p = dst + bpp * i;
    switch (bpp) {
      case 1: *p = Byte(v); break;
      case 2: {
        const auto v16 = std::uint16_t(v);
        std::memcpy(p, &v16, 2);
        break;
      }
      case 3:
        // Three-byte pixels are stored in the machine's byte order, like the wider ones.
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
          p[0] = Byte(v);
          p[1] = Byte(v >> 8);
          p[2] = Byte(v >> 16);
        } else {
          p[0] = Byte(v >> 16);
          p[1] = Byte(v >> 8);
          p[2] = Byte(v);
        }
        break;
      default: std::memcpy(p, &v, 4); break;
    }
  }
}

}  // namespace

TRect CopyToSurface(const Bitmap& bitmap, const TRect& area, SDL_Surface& surface) {
  const TRect a = Intersect(Intersect(area, bitmap.Bounds()), TRect{0, 0, surface.w, surface.h});
  if (a.IsEmpty()) return {};
  const bool lock = SDL_MUSTLOCK(&surface);
  if (lock && SDL_LockSurface(&surface) != 0) return {};
  const SDL_PixelFormat& f = *surface.format;
  auto* base = static_cast<Byte*>(surface.pixels);
  for (std::int32_t y = a.Top; y < a.Bottom; ++y) {
    Byte* dst = base + std::ptrdiff_t(y) * surface.pitch + std::ptrdiff_t(a.Left) * f.BytesPerPixel;
    CopyRow(bitmap.Row(y) + a.Left, bitmap.Order(), dst, a.Width(), f);
  }
  if (lock) SDL_UnlockSurface(&surface);
  return a;
}

}  // namespace kiv
