#include "platform/graphics/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>

#include "platform/graphics/raster.h"
#include "platform/graphics/text.h"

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
}

void TCanvas::SetFontName(const std::string& name) {
  KIV_LOG("Font.Name=%s", name.c_str());
  font_.SetName(name);
}

void TCanvas::SetFontHeight(std::int32_t height) {
  KIV_LOG("Font.Height=%d", height);
  font_.SetHeight(height);
}

void TCanvas::SetFontStyle(TFontStyles style) {
  KIV_LOG("Font.Style=%u", unsigned(style));
  font_.SetStyle(style);
}

void TCanvas::SetFontColor(TColor color) {
  KIV_LOG("Font.Color=%08X", color);
  font_.SetColor(color);
}

template <class F> void TCanvas::Draw(F&& paint) {
  if (!surface_) throw std::logic_error("Canvas does not allow drawing");
  TPoint origin;
  TRect clip;
  Bitmap& bitmap = surface_->Target(origin, clip);
  const TRect changed = paint(raster::Target{bitmap, origin, Intersect(clip, bitmap.Bounds())});
  if (!changed.IsEmpty()) surface_->Damaged(changed);
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  KIV_LOG("MoveTo(%d,%d)", x, y);
  pen_pos_ = {x, y};
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  KIV_LOG("LineTo(%d,%d)", x, y);
  const TPoint from = pen_pos_;
  Draw([&](const raster::Target& t) {
    return raster::Line(t, from, {x, y}, pen_.Width(), ColorToRGB(pen_.Color()));
  });
  pen_pos_ = {x, y};
}

void TCanvas::FillRect(const TRect& r) {
  KIV_LOG("FillRect(%d,%d,%d,%d)", r.Left, r.Top, r.Right, r.Bottom);
  // A clear brush is hollow and fills nothing; the canvas must still have somewhere to draw.
  Draw([&](const raster::Target& t) {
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
  Draw([&](const raster::Target& t) {
    return raster::Rectangle(t, {x1, y1, x2, y2}, pen_.Width(), ColorToRGB(pen_.Color()),
                             FillOf(brush_));
  });
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  KIV_LOG("Ellipse(%d,%d,%d,%d)", x1, y1, x2, y2);
  Draw([&](const raster::Target& t) {
    return raster::Ellipse(t, {x1, y1, x2, y2}, pen_.Width(), ColorToRGB(pen_.Color()),
                           FillOf(brush_));
  });
}

void TCanvas::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t x3, std::int32_t y3) {
  KIV_LOG("RoundRect(%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3);
  Draw([&](const raster::Target& t) {
    return raster::RoundRect(t, {x1, y1, x2, y2}, x3, y3, pen_.Width(), ColorToRGB(pen_.Color()),
                             FillOf(brush_));
  });
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view s) {
  KIV_LOG("TextOut(%d,%d,\"%.*s\")", x, y, int(s.size()), s.data());
  Draw([&](const raster::Target& t) {
    TRect changed;
    if (brush_.Style() != bsClear) {
      // The cell in bitmap coordinates, worked out in 64 bits: it may reach past the 32-bit range
      // in canvas coordinates and still show.
      const std::int64_t left = std::int64_t(x) + t.origin.X, top = std::int64_t(y) + t.origin.Y;
      const TRect cell{Saturate(left), Saturate(top), Saturate(left + text::Width(font_, s)),
                       Saturate(top + text::Height(font_, s))};
      changed = raster::FillRect({t.bitmap, {0, 0}, t.clip}, cell, ColorToRGB(brush_.Color()));
    }
    return Union(changed, text::Draw(t, font_, {x, y}, s));
  });
}

std::int32_t TCanvas::TextWidth(std::string_view s) const {
  KIV_LOG("TextWidth(\"%.*s\")", int(s.size()), s.data());
  return text::Width(font_, s);
}

std::int32_t TCanvas::TextHeight(std::string_view s) const {
  KIV_LOG("TextHeight(\"%.*s\")", int(s.size()), s.data());
  return text::Height(font_, s);
}

TColor TCanvas::Pixel(std::int32_t x, std::int32_t y) {
  if (!surface_) return clBlack;
  TPoint origin;
  TRect clip;
  const Bitmap& bitmap = surface_->Target(origin, clip);
  const std::int64_t bx = std::int64_t(x) + origin.X, by = std::int64_t(y) + origin.Y;
  const TRect area = Intersect(clip, bitmap.Bounds());
  if (bx < area.Left || bx >= area.Right || by < area.Top || by >= area.Bottom) return clBlack;
  return bitmap.Pixel(std::int32_t(bx), std::int32_t(by));
}
