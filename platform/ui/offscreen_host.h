#pragma once
// A window without a window system: a bitmap that controls are placed on, with the colour and
// font that they may follow. It repaints nothing by itself. Tests, the gallery tool and event
// streams draw controls on it; a test may have it record what the controls ask of it, and take
// its backing store away to see that nothing is drawn while there is none.

#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/ui/control.h"

namespace kiv {

class OffscreenHost : public ControlParent {
 public:
  // The bitmap starts filled with `fill`, an RGB value. Width and height are logical: at a scale
  // of 2 or 3 the bitmap is `scale` times as wide and high, and the controls draw at that scale
  // (another scale: std::invalid_argument).
  OffscreenHost(std::int32_t width, std::int32_t height, TColor color = clBtnFace,
                TColor fill = ColorToRGB(clBtnFace), std::int32_t scale = 1);

  // ControlParent. The requests are recorded while recording is on.
  Bitmap* BackingStore() override { return has_store_ ? &bitmap_ : nullptr; }
  void InvalidateArea(const TRect& area) override;
  void AreaDrawn(const TRect& area) override;
  void CursorChanged(TControl& control) override;
  TColor ParentColorValue() const override { return color_; }
  const TFont& ParentFontValue() const override { return font_; }
  std::int32_t Scale() const override { return scale_; }
  kiv::GraphicsContext& Graphics() override { return graphics_; }

  // The pixels, whether or not the controls may draw on them now.
  Bitmap& Pixels() { return bitmap_; }
  const Bitmap& Pixels() const { return bitmap_; }
  // Takes the backing store away (the controls find none) or gives it back, pixels unchanged.
  void SetHasStore(bool on) { has_store_ = on; }
  bool HasStore() const { return has_store_; }
  // What the controls that follow their parent take from now on (placing or FollowParent).
  void SetColor(TColor color) { color_ = color; }
  void SetFont(const TFont& font) { font_ = font; }
  const TFont& Font() const { return font_; }

  // A full repaint of one control, as the event loop does it.
  void Repaint(TControl& control) { control.PaintArea(control.ClientRect()); }

  // The requests the controls made since recording began (off at first) or was cleared:
  // invalidated areas in logical pixels, drawn ones in the bitmap's (device) pixels.
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<TRect>& Invalidated() const { return invalidated_; }
  const std::vector<TRect>& Drawn() const { return drawn_; }
  const std::vector<TCursor>& Cursors() const { return cursors_; }  // the new shapes
  void ClearRecord();

 private:
  Bitmap bitmap_;
  std::int32_t scale_;
  bool has_store_ = true;
  TColor color_;
  TFont font_;
  bool recording_ = false;
  std::vector<TRect> invalidated_;
  std::vector<TRect> drawn_;
  std::vector<TCursor> cursors_;
  kiv::GraphicsContext graphics_;
};

}  // namespace kiv
