#pragma once
// The rasteriser: the pixels of every canvas call. Each function draws into a bitmap, with the
// figure given in canvas coordinates, shifted by the origin and clipped to the clip (both in
// bitmap coordinates), and returns the bitmap area that it may have changed (empty when none).
// Colours are RGB values (system colours already resolved); each call converts them to the
// bitmap's pixel values once, before it draws.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics_context.h"
#include "platform/graphics/types.h"

namespace kiv {

namespace raster {

// The rows of the figures with rounded corners drawn last, which a graphics context keeps.
std::unique_ptr<RowCache, RowCacheDeleter> MakeRowCache();

struct Target {
  Bitmap& bitmap;
  TPoint origin;  // where the canvas's (0, 0) lies in the bitmap
  TRect clip;     // in bitmap coordinates; already within the bitmap
  // The kept rows of figures, from the caller's graphics context; null: worked out each time.
  RowCache* rows = nullptr;
};

// Columns r.Left to r.Right-1, rows r.Top to r.Bottom-1.
TRect FillRect(const Target& t, const TRect& r, TColor rgb);

// From `from` up to, not including, `to`. Width below 1 draws as 1.
TRect Line(const Target& t, TPoint from, TPoint to, std::int32_t width, TColor rgb);

// Bounds with right and bottom just outside the figure; the outline in the pen, the inside in
// `fill` when it holds a colour.
TRect Rectangle(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill);
TRect Ellipse(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
              std::optional<TColor> fill);
// corner_w and corner_h: width and height of the ellipse that rounds the corners.
TRect RoundRect(const Target& t, const TRect& bounds, std::int32_t corner_w, std::int32_t corner_h,
                std::int32_t pen_width, TColor pen, std::optional<TColor> fill);

// Blends the pixel value `v` over the w x h pixels from `at`, rows `pitch` pixels apart, pixel
// (x, y) by coverage[y stride + x]: 0 leaves the pixel as it is, any other coverage c makes each
// channel (dst (255 - c) + v c + 127) / 255 and the top byte 0. A null coverage paints the whole
// area in v. Every channel is blended alike, so the pixel order does not matter as long as `v`
// is in the order of the pixels. Four pixels are blended per step where the machine has SSE2.
void BlendArea(PixelValue* at, std::size_t pitch, const Byte* coverage, std::size_t stride,
               std::size_t w, std::size_t h, PixelValue v);
// BlendArea for a coverage map that was blended once over the plain pixel value `plain` into
// `over_plain` (rows `stride` apart, as the coverage's): a covered pixel whose value is `plain`
// is given its value from there, every other pixel is blended. Exact, and faster where most of
// the area is plain: drawing the same text again over the same face.
void BlendAreaOver(PixelValue* at, std::size_t pitch, const Byte* coverage,
                   const PixelValue* over_plain, std::size_t stride, std::size_t w, std::size_t h,
                   PixelValue v, PixelValue plain);
// When every pixel of the w x h area from `at` (rows `pitch` apart) is the value `plain`, top
// byte and all, copies the w x h pixels of `from` (rows `stride` apart) over it and returns true;
// else changes nothing and returns false.
// Copies w x h pixels (rows `stride` apart) to `at` (rows `pitch` apart).
void CopyArea(PixelValue* at, std::size_t pitch, const PixelValue* from, std::size_t stride,
              std::size_t w, std::size_t h);
bool CopyOverPlain(PixelValue* at, std::size_t pitch, const PixelValue* from, std::size_t stride,
                   std::size_t w, std::size_t h, PixelValue plain);
// When the w x h area from `at` (rows `pitch` apart) holds exactly the pixels of `under`, copies
// the pixels of `from` over it and returns true; else changes nothing and returns false. `from`
// and `under` both have rows `stride` apart.
bool CopyOverPicture(PixelValue* at, std::size_t pitch, const PixelValue* from,
                     const PixelValue* under, std::size_t stride, std::size_t w, std::size_t h);
// The blend of one pixel with coverage 1..255, as BlendArea does it without SSE2.
PixelValue BlendPixel(PixelValue dst, std::uint32_t coverage, PixelValue v);

// The same calls on a scaled target: a bitmap of `scale` device pixels per canvas pixel. Every
// axis-aligned part covers exactly the scale x scale device pixels of each canvas pixel that it
// covers at scale 1: fills, horizontal and vertical lines (a line's excluded end point maps by the
// direction it is drawn in), rectangle outlines and the straight sides of rounded rectangles.
// Curves are drawn at device resolution: ellipses and rounded corners from the pen-grown bounds
// times the scale, with an outline `scale` times the pen width; slanted lines between the device
// pixels of their end points, with a pen `scale` times as wide.
struct ScaledTarget {
  // A constructor, not an aggregate: a braced Target of three parts never reads as one of these.
  ScaledTarget(Bitmap& b, TPoint o, TRect c, std::int32_t s, RowCache* r = nullptr)
      : bitmap(b), origin(o), clip(c), scale(s), rows(r) {}
  Bitmap& bitmap;
  TPoint origin;  // where the canvas's (0, 0) lies, in canvas pixels: the device pixel origin*scale
  TRect clip;     // in device pixels; already within the bitmap
  std::int32_t scale;
  RowCache* rows;  // as Target's
};
TRect FillRect(const ScaledTarget& t, const TRect& r, TColor rgb);
TRect Line(const ScaledTarget& t, TPoint from, TPoint to, std::int32_t width, TColor rgb);
TRect Rectangle(const ScaledTarget& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill);
TRect Ellipse(const ScaledTarget& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
              std::optional<TColor> fill);
TRect RoundRect(const ScaledTarget& t, const TRect& bounds, std::int32_t corner_w,
                std::int32_t corner_h, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill);

// The general paths, without the fast paths that the functions above take for horizontal and
// vertical lines, plain rectangles and the kept rows of figures with rounded corners. They draw
// the same pixels, more slowly; tests hold the fast paths to them.
namespace general {
TRect Line(const Target& t, TPoint from, TPoint to, std::int32_t width, TColor rgb);
TRect Rectangle(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill);
TRect Ellipse(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
              std::optional<TColor> fill);
TRect RoundRect(const Target& t, const TRect& bounds, std::int32_t corner_w, std::int32_t corner_h,
                std::int32_t pen_width, TColor pen, std::optional<TColor> fill);
}  // namespace general

}  // namespace raster

}  // namespace kiv
