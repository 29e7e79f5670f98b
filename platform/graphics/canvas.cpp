#include "platform/graphics/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "platform/graphics/raster.h"
#include "platform/graphics/text.h"

namespace kiv {

// Observer lines, one per call, with colours as eight hex digits (0x00BBGGRR):
//   Pen.Color=00808080  Pen.Width=2  Brush.Color=00C0C0C0  Brush.Style=bsClear
//   Font=<name>,<height>,<style>,<color>  Font.Name=Arial  Font.Height=20  Font.Style=1
//   Font.Color=00000000  MoveTo(5,10)  LineTo(95,10)  FillRect(10,10,50,40)
//   Rectangle(0,0,10,10)  Ellipse(0,0,10,10)  RoundRect(0,0,10,10,4,4)
//   TextOut(20,20,"text")  TextWidth("text")  TextHeight("text")
// The lines are built in a stack buffer: a canvas without an observer formats nothing.

namespace {

constexpr const char* StyleName(TBrushStyle s) { return s == bsClear ? "bsClear" : "bsSolid"; }

std::int32_t Saturate(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A logical clip in the device pixels of a bitmap of `scale`, within the bitmap.
TRect DeviceClip(const TRect& clip, std::int32_t scale, const Bitmap& bitmap) {
  const auto d = [scale](std::int32_t v, std::int32_t size) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(v) * scale, 0, size));
  };
  return {d(clip.Left, bitmap.Width()), d(clip.Top, bitmap.Height()), d(clip.Right, bitmap.Width()),
          d(clip.Bottom, bitmap.Height())};
}

// Whether a drawing call runs on a scaled target.
template <class T> constexpr bool kScaled = std::is_same_v<std::decay_t<T>, raster::ScaledTarget>;

}  // namespace

void TCanvas::Log(std::string_view call) const {
  if (observer_) observer_->OnCanvasCall(call);
}

#define KIV_LOG(...)                                                                      \
  do {                                                                                    \
    if (observer_) {                                                                      \
      char line_[160];                                                                    \
      const int n_ = std::snprintf(line_, sizeof line_, __VA_ARGS__);                     \
      Log(std::string_view(                                                               \
          line_, n_ < 0 ? 0 : std::min<std::size_t>(std::size_t(n_), sizeof line_ - 1))); \
    }                                                                                     \
  } while (0)

void TCanvas::SetPenColor(TColor color) {
  KIV_LOG("Pen.Color=%08X", color);
  pen_.SetColor(color);
}

void TCanvas::SetPenWidth(std::int32_t width) {
  KIV_LOG("Pen.Width=%d", width);
  pen_.SetWidth(width);
}

void TCanvas::SetBrushColor(TColor color) {
  KIV_LOG("Brush.Color=%08X", color);
  brush_.SetColor(color);
}

void TCanvas::SetBrushStyle(TBrushStyle style) {
  KIV_LOG("Brush.Style=%s", StyleName(style));
  brush_.SetStyle(style);
}

void TCanvas::SetFont(const TFont& font) {
  KIV_LOG("Font=%s,%d,%u,%08X", font.Name().c_str(), font.Height(), unsigned(font.Style()),
          font.Color());
  font_.Assign(font);
  FontChanged();
}

void TCanvas::SetFontName(const std::string& name) {
  KIV_LOG("Font.Name=%s", name.c_str());
  font_.SetName(name);
  FontChanged();
}

void TCanvas::SetFontHeight(std::int32_t height) {
  KIV_LOG("Font.Height=%d", height);
  font_.SetHeight(height);
  FontChanged();
}

void TCanvas::SetFontStyle(TFontStyles style) {
  KIV_LOG("Font.Style=%u", unsigned(style));
  font_.SetStyle(style);
  FontChanged();
}

void TCanvas::SetFontColor(TColor color) {
  KIV_LOG("Font.Color=%08X", color);
  font_.SetColor(color);
  FontChanged();
}

// Every drawing call: `paint` takes a raster::Target, or a raster::ScaledTarget on a surface of
// more than one device pixel per logical pixel, and returns the bitmap area that it changed.
template <class F> void TCanvas::Draw(F&& paint, raster::RowCache* rows) {
  if (held_) {
    const TRect changed = held_scale_ == 1
                              ? paint(raster::Target{*held_bitmap_, held_origin_, held_clip_, rows})
                              : paint(raster::ScaledTarget{*held_bitmap_, held_origin_, held_clip_,
                                                           held_scale_, rows});
    if (!changed.IsEmpty() && Union(changed, held_area_) != held_area_) surface_->Damaged(changed);
    return;
  }
  if (!surface_) throw std::logic_error("Canvas does not allow drawing");
  TPoint origin;
  TRect clip;
  Bitmap& bitmap = surface_->Target(origin, clip);
  const std::int32_t scale = surface_->Scale();
  const TRect changed =
      scale == 1 ? paint(raster::Target{bitmap, origin, Intersect(clip, bitmap.Bounds()), rows})
                 : paint(raster::ScaledTarget{bitmap, origin, DeviceClip(clip, scale, bitmap),
                                              scale, rows});
  if (!changed.IsEmpty()) surface_->Damaged(changed);
}

TCanvas::HeldTarget::HeldTarget(TCanvas& canvas, const TRect& area) : canvas_(canvas) {
  // Without a surface the calls throw as they would without a HeldTarget.
  if (canvas.held_ || !canvas.surface_) return;
  TPoint origin;
  TRect clip;
  Bitmap& bitmap = canvas.surface_->Target(origin, clip);
  const std::int32_t scale = canvas.surface_->Scale();
  const TRect device_clip =
      scale == 1 ? Intersect(clip, bitmap.Bounds()) : DeviceClip(clip, scale, bitmap);
  // The area in the bitmap's pixels, worked out in 64 bits and cut to the clip.
  const auto edge = [scale](std::int32_t v, std::int32_t o, std::int32_t lo, std::int32_t hi) {
    return std::int32_t(std::clamp<std::int64_t>((std::int64_t(v) + o) * scale, lo, hi));
  };
  const TRect changed{edge(area.Left, origin.X, device_clip.Left, device_clip.Right),
                      edge(area.Top, origin.Y, device_clip.Top, device_clip.Bottom),
                      edge(area.Right, origin.X, device_clip.Left, device_clip.Right),
                      edge(area.Bottom, origin.Y, device_clip.Top, device_clip.Bottom)};
  // Reported before anything is held: if the owner throws, the calls go on unheld.
  if (!changed.IsEmpty()) canvas.surface_->Damaged(changed);
  canvas.held_bitmap_ = &bitmap;
  canvas.held_origin_ = origin;
  canvas.held_clip_ = device_clip;
  canvas.held_scale_ = scale;
  canvas.held_area_ = changed.IsEmpty() ? TRect{} : changed;
  canvas.held_pen_known_ = false;
  canvas.held_ = holds_ = true;
}

kiv::GraphicsContext& TCanvas::Graphics() const {
  if (!surface_) throw std::logic_error("Canvas does not allow drawing");
  return surface_->Graphics();
}

const TFont& TCanvas::ScaledFont(std::int32_t scale) const {
  if (scaled_font_scale_ != scale) {
    // Assigned into the same object each time: its name keeps its storage, no allocation.
    scaled_font_ = font_;
    scaled_font_.SetHeight(Saturate(std::int64_t(font_.Height()) * scale));
    scaled_font_scale_ = scale;
  }
  return scaled_font_;
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  KIV_LOG("MoveTo(%d,%d)", x, y);
  pen_pos_ = {x, y};
}

namespace {

// The pixels of a horizontal or vertical line of a pen one pixel wide, from `from` up to, not
// including, `to`, as a rectangle; nothing for other lines, or for ends so far out that the
// rectangle would not fit its coordinates. The bevels and frames of cells are drawn so.
std::optional<TRect> StraightRun(TPoint from, TPoint to, std::int32_t pen_width) {
  constexpr std::int32_t far = 1 << 30;
  const auto near = [](TPoint p) { return p.X > -far && p.X < far && p.Y > -far && p.Y < far; };
  if (pen_width > 1 || from == to || (from.X != to.X && from.Y != to.Y)) return std::nullopt;
  if (!near(from) || !near(to)) return std::nullopt;
  if (from.Y == to.Y)
    return from.X < to.X ? TRect{from.X, from.Y, to.X, from.Y + 1}
                         : TRect{to.X + 1, from.Y, from.X + 1, from.Y + 1};
  return from.Y < to.Y ? TRect{from.X, from.Y, from.X + 1, to.Y}
                       : TRect{from.X, to.Y + 1, from.X + 1, from.Y + 1};
}

}  // namespace

// The bevels of cells are drawn so: the run's pixels are worked out from the ends in 64 bits,
// cut to the held clip and stored, without the set-up of a general drawing call.
[[gnu::always_inline]] inline bool TCanvas::HeldRun(TPoint from, TPoint to) {
  const bool across = from.Y == to.Y;
  if (across == (from.X == to.X)) return false;  // a point, or a sloped line
  using i64 = std::int64_t;
  // From `from` up to, not including, `to`: a run drawn backwards starts one pixel further on.
  const auto run = [](std::int32_t a, std::int32_t b, std::int32_t o, i64& lo, i64& hi) {
    const i64 back = a > b;
    lo = i64(std::min(a, b)) + back + o, hi = i64(std::max(a, b)) + back + o;
  };
  i64 l, t, r, b;
  if (across) {
    run(from.X, to.X, held_origin_.X, l, r);
    t = i64(from.Y) + held_origin_.Y, b = t + 1;
  } else {
    run(from.Y, to.Y, held_origin_.Y, t, b);
    l = i64(from.X) + held_origin_.X, r = l + 1;
  }
  const TRect& clip = held_clip_;
  l = std::max<i64>(l, clip.Left), r = std::min<i64>(r, clip.Right);
  t = std::max<i64>(t, clip.Top), b = std::min<i64>(b, clip.Bottom);
  if (l >= r || t >= b) return true;
  Bitmap& bitmap = *held_bitmap_;
  // The pen's pixel value is worked out once for the runs of one colour in a row.
  if (!held_pen_known_ || pen_.Color() != held_pen_color_) {
    held_pen_color_ = pen_.Color();
    held_pen_ = bitmap.PixelOf(ColorToRGB(held_pen_color_));
    held_pen_known_ = true;
  }
  PixelValue* p = bitmap.Row(std::int32_t(t)) + l;
  if (across) {
    FillPixels(p, std::size_t(r - l), held_pen_);
  } else {
    FillPixelColumn(p, bitmap.Stride(), std::size_t(b - t), held_pen_);
  }
  // What lies outside the area reported when the target was held is reported now.
  const TRect& held = held_area_;
  if (l < held.Left || t < held.Top || r > held.Right || b > held.Bottom)
    surface_->Damaged({std::int32_t(l), std::int32_t(t), std::int32_t(r), std::int32_t(b)});
  return true;
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  KIV_LOG("LineTo(%d,%d)", x, y);
  const TPoint from = pen_pos_;
  if (held_ && held_scale_ == 1 && pen_.Width() <= 1 && HeldRun(from, {x, y})) {
    pen_pos_ = {x, y};
    return;
  }
  const std::optional<TRect> run = StraightRun(from, {x, y}, pen_.Width());
  Draw([&](const auto& t) {
    if (run) return raster::FillRect(t, *run, ColorToRGB(pen_.Color()));
    return raster::Line(t, from, {x, y}, pen_.Width(), ColorToRGB(pen_.Color()));
  });
  pen_pos_ = {x, y};
}

void TCanvas::FillRect(const TRect& r) {
  KIV_LOG("FillRect(%d,%d,%d,%d)", r.Left, r.Top, r.Right, r.Bottom);
  // A clear brush is hollow and fills nothing; the canvas must still have somewhere to draw.
  Draw([&](const auto& t) {
    if (brush_.Style() == bsClear) return TRect{};
    return raster::FillRect(t, r, ColorToRGB(brush_.Color()));
  });
}

namespace {

std::optional<TColor> FillOf(const TBrush& b) {
  if (b.Style() == bsClear) return std::nullopt;
  return ColorToRGB(b.Color());
}

}  // namespace

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  KIV_LOG("Rectangle(%d,%d,%d,%d)", x1, y1, x2, y2);
  Draw([&](const auto& t) {
    return raster::Rectangle(t, {x1, y1, x2, y2}, pen_.Width(), ColorToRGB(pen_.Color()),
                             FillOf(brush_));
  });
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  KIV_LOG("Ellipse(%d,%d,%d,%d)", x1, y1, x2, y2);
  Draw(
      [&](const auto& t) {
        return raster::Ellipse(t, {x1, y1, x2, y2}, pen_.Width(), ColorToRGB(pen_.Color()),
                               FillOf(brush_));
      },
      &Graphics().Rows());
}

void TCanvas::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t x3, std::int32_t y3) {
  KIV_LOG("RoundRect(%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3);
  Draw(
      [&](const auto& t) {
        return raster::RoundRect(t, {x1, y1, x2, y2}, x3, y3, pen_.Width(),
                                 ColorToRGB(pen_.Color()), FillOf(brush_));
      },
      &Graphics().Rows());
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view s) {
  KIV_LOG("TextOut(%d,%d,\"%.*s\")", x, y, int(s.size()), s.data());
  kiv::GraphicsContext& context = Graphics();
  Draw([&](const auto& t) {
    TRect changed;
    if constexpr (kScaled<decltype(t)>) {
      // The glyphs of the font at the scale's size, on the device pixels; the cell covers the
      // logical pixels that TextWidth and TextHeight report.
      const std::int32_t scale = t.scale;
      if (brush_.Style() != bsClear) {
        const std::int64_t right = std::int64_t(x) + ScaledMetric(text::Width, s, scale);
        const std::int64_t bottom = std::int64_t(y) + ScaledMetric(text::Height, s, scale);
        changed = raster::FillRect(t, {x, y, Saturate(right), Saturate(bottom)},
                                   ColorToRGB(brush_.Color()));
      }
      const TPoint at{Saturate((std::int64_t(x) + t.origin.X) * scale),
                      Saturate((std::int64_t(y) + t.origin.Y) * scale)};
      return Union(changed,
                   text::Draw(context, {t.bitmap, {0, 0}, t.clip}, ScaledFont(scale), at, s));
    } else {
      if (brush_.Style() != bsClear) {
        // The cell in bitmap coordinates, worked out in 64 bits: it may reach past the 32-bit
        // range in canvas coordinates and still show.
        const std::int64_t left = std::int64_t(x) + t.origin.X, top = std::int64_t(y) + t.origin.Y;
        const TRect cell{Saturate(left), Saturate(top),
                         Saturate(left + text::Width(context, font_, s)),
                         Saturate(top + text::Height(context, font_, s))};
        changed = raster::FillRect({t.bitmap, {0, 0}, t.clip}, cell, ColorToRGB(brush_.Color()));
      }
      return Union(changed, text::Draw(context, t, font_, {x, y}, s));
    }
  });
}

// A text metric in logical pixels at a scale: the device metric of the font at the scale's size,
// divided by the scale and rounded up, so that the logical size holds the device one.
std::int32_t TCanvas::ScaledMetric(Metric metric, std::string_view s, std::int32_t scale) const {
  const std::int32_t device = metric(Graphics(), ScaledFont(scale), s);
  return device / scale + (device % scale > 0);
}

std::int32_t TCanvas::TextWidth(std::string_view s) const {
  KIV_LOG("TextWidth(\"%.*s\")", int(s.size()), s.data());
  const std::int32_t scale = surface_ ? surface_->Scale() : 1;
  return scale == 1 ? text::Width(Graphics(), font_, s) : ScaledMetric(text::Width, s, scale);
}

std::int32_t TCanvas::TextHeight(std::string_view s) const {
  KIV_LOG("TextHeight(\"%.*s\")", int(s.size()), s.data());
  const std::int32_t scale = surface_ ? surface_->Scale() : 1;
  return scale == 1 ? text::Height(Graphics(), font_, s) : ScaledMetric(text::Height, s, scale);
}

TColor TCanvas::Pixel(std::int32_t x, std::int32_t y) {
  if (!surface_) return clBlack;
  TPoint origin;
  TRect clip;
  const Bitmap& bitmap = surface_->Target(origin, clip);
  const std::int32_t scale = surface_->Scale();
  // The top-left device pixel of the logical one.
  const std::int64_t bx = (std::int64_t(x) + origin.X) * scale;
  const std::int64_t by = (std::int64_t(y) + origin.Y) * scale;
  const TRect area =
      scale == 1 ? Intersect(clip, bitmap.Bounds()) : DeviceClip(clip, scale, bitmap);
  if (bx < area.Left || bx >= area.Right || by < area.Top || by >= area.Bottom) return clBlack;
  return bitmap.Pixel(std::int32_t(bx), std::int32_t(by));
}

}  // namespace kiv
