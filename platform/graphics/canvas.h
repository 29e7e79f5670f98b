#pragma once
// TCanvas: the drawing surface of a control, with its pen, brush and font.
//
// The rules every caller relies on:
//  1. LineTo draws from the current position up to, not including, its end point, which becomes
//     the current position. MoveTo only sets the current position.
//  2. FillRect(R) fills columns R.Left to R.Right-1 and rows R.Top to R.Bottom-1 with the brush;
//     a clear brush fills nothing and changes no area.
//  3. Rectangle, Ellipse and RoundRect take bounds whose right and bottom lie just outside the
//     figure; they draw the outline with the pen and fill the inside with the brush (nothing for
//     a clear brush). RoundRect's last two arguments are the width and height of the corner
//     ellipse.
//  4. Setting Brush.Color makes a clear brush solid; setting Brush.Style to bsClear makes the brush
//     colour white.
//  5. Pen, brush, font and current position persist from call to call until they are set again.
//  6. Coordinates are relative to the canvas's origin and drawing is clipped to its area. A canvas
//     can be drawn on at any time; what it draws shows at once on its surface.
//
// Lines step from end to end one pixel per column (more wide than tall) or per row (taller than
// wide; an exact diagonal counts as wider), rounded to the nearest pixel, and cover the same
// pixels whichever way they are drawn. A pen of width w (below 1 counts as 1, above 1024 as 1024)
// turns each point (x, y) of a line into a run across the line only: rows y-(w-1)/2 to y+w/2 for
// a wide line, columns x-(w-1)/2 to x+w/2 for a tall one. So the line's length along its major
// direction is that of the one-pixel line, and an even width puts its extra pixel below or right.
// Figures are regions of whole pixels: a rectangle; an ellipse, holding pixel (x, y) when
// (2x+1-(X1+X2))^2 H^2 + (2y+1-(Y1+Y2))^2 W^2 <= W^2 H^2; a rounded rectangle, whose corners are
// cut by the quarters of the corner ellipse placed in each corner. A pen of width w grows the
// bounds by (w-1)/2 on every side (and the corner ellipse by twice that); the outline is then
// every pixel of the grown region within w 4-neighbour steps of its outside, the inside the rest.
// So a one-pixel outline is the region's edge and an even width puts its extra pixel inside.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics_context.h"
#include "platform/graphics/types.h"

namespace kiv {

enum TBrushStyle : Byte { bsSolid = 0, bsClear = 1 };

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  // Widths below 1 draw as 1.
  std::int32_t Width() const { return width_; }
  void SetWidth(std::int32_t width) { width_ = width; }

 private:
  TColor color_ = clBlack;
  std::int32_t width_ = 1;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  // A clear brush turns solid; other styles are kept.
  void SetColor(TColor color) {
    color_ = color;
    if (style_ == bsClear) style_ = bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  // A clear brush is also white.
  void SetStyle(TBrushStyle style) {
    style_ = style;
    if (style == bsClear) color_ = clWhite;
  }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// Where a canvas draws. The owner of a canvas answers with the bitmap, the position of the
// canvas's origin in it and the clip, and is told which bitmap area each call changed (in the
// bitmap's own pixels), so that it can present it. A bitmap of Scale() device pixels per logical
// pixel holds Scale() x Scale() pixels for each pixel the canvas draws: the origin and the clip
// are then in logical pixels (bitmap pixels divided by the scale), like every coordinate given
// to the canvas.
class CanvasSurface {
 public:
  virtual ~CanvasSurface() = default;
  // Returns the bitmap or throws (for a control: "Control '%s' has no parent window").
  virtual Bitmap& Target(TPoint& origin, TRect& clip) = 0;
  virtual void Damaged(const TRect& area) = 0;
  // Device pixels per logical pixel of the target bitmap: the canvas maps every drawing call by it.
  virtual std::int32_t Scale() const { return 1; }
  // The context whose fonts and caches the canvas draws and measures with; throws as Target does.
  virtual kiv::GraphicsContext& Graphics() = 0;
};

// Sees every call on a canvas, before it is carried out: drawing calls and the writes of pen,
// brush and font attributes, as one line each (see canvas.cpp for the exact text).
class CanvasObserver {
 public:
  virtual ~CanvasObserver() = default;
  virtual void OnCanvasCall(std::string_view call) = 0;
};

class TCanvas {
 public:
  TCanvas() = default;
  explicit TCanvas(CanvasSurface* surface) : surface_(surface) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  void SetSurface(CanvasSurface* surface) { surface_ = surface; }
  void SetObserver(CanvasObserver* observer) { observer_ = observer; }
  CanvasObserver* Observer() const { return observer_; }

  // Pen, brush and font. Their setters go through the canvas so that an observer sees them.
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }
  void SetPenColor(TColor color);
  void SetPenWidth(std::int32_t width);
  void SetBrushColor(TColor color);
  void SetBrushStyle(TBrushStyle style);
  void SetFont(const TFont& font);  // copies every attribute
  void SetFontName(const std::string& name);
  void SetFontHeight(std::int32_t height);
  void SetFontStyle(TFontStyles style);
  void SetFontColor(TColor color);

  TPoint PenPos() const { return pen_pos_; }
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void FillRect(const TRect& r);
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t x3, std::int32_t y3);

  // Text in the canvas font, UTF-8. TextOut puts the top-left of the text's cell at (x, y) and,
  // with a solid brush, fills the cell with the brush first. The pen position is not moved. On a
  // scaled surface the glyphs are rendered from the font at Scale() times its size, and the
  // metrics are that font's divided by the scale, rounded up: the cell is in logical pixels.
  // Fonts are the surface's graphics context's: a canvas without a surface neither draws nor
  // measures text (std::logic_error).
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
  std::int32_t TextWidth(std::string_view text) const;
  std::int32_t TextHeight(std::string_view text) const;

  // The colour of a pixel of the surface, in canvas coordinates; clBlack outside the clip. On a
  // scaled surface, the top-left device pixel of the logical one.
  TColor Pixel(std::int32_t x, std::int32_t y);

  // While one lives, the drawing calls find their bitmap, origin and clip as the surface gave
  // them when it was made, and the part of `area` (canvas coordinates) inside the clip has been
  // reported changed then; a call reports only what it changed outside that part. For a run of
  // calls with no code of others between them (a cell's face and its bevel): nothing may change
  // the surface or its owner while one lives, an observer of the canvas included. One inside
  // another changes nothing.
  class HeldTarget {
   public:
    HeldTarget(TCanvas& canvas, const TRect& area);
    ~HeldTarget() {
      if (holds_) canvas_.held_ = false;
    }
    HeldTarget(const HeldTarget&) = delete;
    HeldTarget& operator=(const HeldTarget&) = delete;

   private:
    TCanvas& canvas_;
    bool holds_ = false;
  };

 private:
  // `rows`: the kept rows of figures with rounded corners, for the calls that draw them.
  template <class F> void Draw(F&& paint, raster::RowCache* rows = nullptr);
  // Draws on a surface of `scale` device pixels per logical pixel (scale above 1).
  template <class F> void DrawScaled(std::int32_t scale, F&& paint);
  // A horizontal or vertical line of a thin pen into the held target at scale 1, as one run of
  // pixels; false (nothing drawn) for any other line.
  bool HeldRun(TPoint from, TPoint to);
  // The font at `scale` times its size, which text on a scaled surface is rendered and measured in.
  const TFont& ScaledFont(std::int32_t scale) const;
  using Metric = std::int32_t (*)(kiv::GraphicsContext&, const TFont&, std::string_view);
  kiv::GraphicsContext& Graphics() const;
  std::int32_t ScaledMetric(Metric metric, std::string_view s, std::int32_t scale) const;
  void FontChanged() { scaled_font_scale_ = 0; }
  void Log(std::string_view call) const;

  CanvasSurface* surface_ = nullptr;
  CanvasObserver* observer_ = nullptr;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint pen_pos_;
  mutable TFont scaled_font_;  // font_ at scaled_font_scale_ times its size, 0: not made yet
  mutable std::int32_t scaled_font_scale_ = 0;
  // What a HeldTarget took from the surface: the bitmap, the origin, the clip in the bitmap's
  // pixels, the scale, and the area already reported changed, in the bitmap's pixels.
  bool held_ = false;
  Bitmap* held_bitmap_ = nullptr;
  TPoint held_origin_;
  TRect held_clip_;
  std::int32_t held_scale_ = 1;
  TRect held_area_;
  // The pen's colour in the held bitmap's pixels, once known for that colour.
  bool held_pen_known_ = false;
  TColor held_pen_color_ = 0;
  PixelValue held_pen_ = 0;
};

}  // namespace kiv
