#pragma once
// The device-pixel rule of a scaled surface: each logical pixel of an axis-aligned figure is
// drawn as the scale x scale block of device pixels that starts at (scale x, scale y), every one
// of them in the colour the logical pixel has at scale 1.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/text.h"

// Pixels that the rule leaves out (text, curves): true to skip logical pixel (x, y).
using ScaleMask = std::function<bool(std::int32_t x, std::int32_t y)>;

// Compares `area` (logical pixels of `one`) with its blocks in `scaled`. Returns "" when every
// block matches, else how many logical pixels do not and where the first one is.
inline std::string BlockMismatches(const kiv::Bitmap& one, const kiv::Bitmap& scaled,
                                   std::int32_t scale, const kiv::TRect& area,
                                   const ScaleMask& skip = {}) {
  std::int64_t bad = 0, checked = 0;
  std::ostringstream first;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      if (skip && skip(x, y)) continue;
      ++checked;
      const kiv::TColor want = one.Pixel(x, y);
      for (std::int32_t dy = 0; dy < scale; ++dy) {
        for (std::int32_t dx = 0; dx < scale; ++dx) {
          const kiv::TColor got = scaled.Pixel(x * scale + dx, y * scale + dy);
          if (got == want) continue;
          if (bad++ == 0)
            first << std::hex << "first at logical (" << std::dec << x << "," << y << "), device +("
                  << dx << "," << dy << "): " << std::hex << got << " instead of " << want;
          dx = dy = scale;  // one count per logical pixel
        }
      }
    }
  }
  if (checked == 0) return "nothing checked";
  if (bad == 0) return "";
  return std::to_string(bad) + " of " + std::to_string(checked) + " logical pixels differ, " +
         first.str();
}

// Watches a canvas at scale 1 and collects, in the parent's logical pixels, the areas that the
// rule leaves out: the corner boxes of rounded rectangles (their sides are straight, their corners
// curves), the pen-grown bounds of ellipses, the box of each slanted line, and text cells as large
// as at either scale (text is rendered at each scale's own font size, and its cell is measured
// there). Everything else a canvas draws is axis-aligned.
class CurveMask : public kiv::CanvasObserver {
 public:
  CurveMask(kiv::TCanvas& canvas, kiv::TPoint offset, std::int32_t scale)
      : canvas_(canvas), offset_(offset), scale_(scale) {
    canvas.SetObserver(this);
  }
  ~CurveMask() override { canvas_.SetObserver(nullptr); }

  bool operator()(std::int32_t x, std::int32_t y) const {
    for (const kiv::TRect& r : boxes_)
      if (r.Contains(x, y)) return true;
    return false;
  }
  const std::vector<kiv::TRect>& Boxes() const { return boxes_; }

  void OnCanvasCall(std::string_view call) override {
    const std::string c(call);
    int a = 0, b = 0, r = 0, d = 0, cw = 0, ch = 0;
    const std::int32_t grow = (std::max(canvas_.Pen().Width(), 1) - 1) / 2;
    const std::int32_t pen = std::max(canvas_.Pen().Width(), 1);
    if (std::sscanf(c.c_str(), "RoundRect(%d,%d,%d,%d,%d,%d)", &a, &b, &r, &d, &cw, &ch) == 6) {
      const kiv::TRect g{std::min(a, r) - grow, std::min(b, d) - grow, std::max(a, r) + grow,
                         std::max(b, d) + grow};
      const std::int32_t w = std::min(cw + 2 * grow, g.Width()),
                         h = std::min(ch + 2 * grow, g.Height());
      Add({g.Left, g.Top, g.Left + w, g.Top + h});
      Add({g.Right - w, g.Top, g.Right, g.Top + h});
      Add({g.Left, g.Bottom - h, g.Left + w, g.Bottom});
      Add({g.Right - w, g.Bottom - h, g.Right, g.Bottom});
    } else if (std::sscanf(c.c_str(), "Ellipse(%d,%d,%d,%d)", &a, &b, &r, &d) == 4) {
      Add({std::min(a, r) - grow, std::min(b, d) - grow, std::max(a, r) + grow,
           std::max(b, d) + grow});
    } else if (std::sscanf(c.c_str(), "LineTo(%d,%d)", &a, &b) == 2) {
      const kiv::TPoint from = canvas_.PenPos();
      if (from.X != a && from.Y != b)
        Add({std::min(from.X, a) - pen, std::min(from.Y, b) - pen, std::max(from.X, a) + pen + 1,
             std::max(from.Y, b) + pen + 1});
    } else if (std::sscanf(c.c_str(), "TextOut(%d,%d,", &a, &b) == 2) {
      const std::size_t open = c.find('"'), close = c.rfind('"');
      const std::string_view text = std::string_view(c).substr(open + 1, close - open - 1);
      kiv::TFont big = canvas_.Font();
      big.SetHeight(canvas_.Font().Height() * scale_);
      const auto up = [this](std::int32_t v) { return (v + scale_ - 1) / scale_; };
      const std::int32_t w = std::max(kiv::text::Width(graphics_, canvas_.Font(), text),
                                      up(kiv::text::Width(graphics_, big, text)));
      const std::int32_t h = std::max(kiv::text::Height(graphics_, canvas_.Font(), text),
                                      up(kiv::text::Height(graphics_, big, text)));
      // Glyphs may reach a pixel or two past their cell (bearings, anti-aliasing).
      Add({a - 2, b - 2, a + w + 2, b + h + 2});
    }
  }

 private:
  void Add(const kiv::TRect& r) { boxes_.push_back(r.Offset(offset_.X, offset_.Y)); }

  kiv::TCanvas& canvas_;
  kiv::GraphicsContext graphics_;  // the same metrics as the canvas's: every cache is pure
  kiv::TPoint offset_;
  std::int32_t scale_;
  std::vector<kiv::TRect> boxes_;
};
