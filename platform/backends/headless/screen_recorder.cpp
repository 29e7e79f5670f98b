/*
 * Keeps a presented copy per shown window, starting white, updates it area by area from the
 * window's image on each Record, and counts frames and presented pixels. Record ignores a window
 * until Shown has given it a copy, and Hidden drops the copy. ScreenImage composes the copies in
 * stacking order over a grey background at the screen's scale.
 */
#include "platform/backends/headless/screen_recorder.h"

#include <algorithm>

namespace kiv {

namespace {

// Copies the part of `area` (source coordinates) that lies in both bitmaps, to `at` in `dst`.
void Blit(const Bitmap& src, const TRect& area, Bitmap& dst, TPoint at) {
  // A window far off the screen: nothing to copy, and its offset must not overflow below.
  if (std::int64_t(at.X) + src.Width() <= 0 || at.X >= dst.Width() ||
      std::int64_t(at.Y) + src.Height() <= 0 || at.Y >= dst.Height())
    return;
  // Clipped in source coordinates, then shifted into the destination to clip against it and
  // shifted back: a 100-wide source at X = -30 keeps source columns 30 to 99.
  TRect r = Intersect(area, src.Bounds());
  r = Intersect(r.Offset(at.X, at.Y), dst.Bounds()).Offset(-at.X, -at.Y);
  if (r.IsEmpty()) return;
  for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
    const PixelValue* from = src.Row(y) + r.Left;
    PixelValue* to = dst.Row(y + at.Y) + r.Left + at.X;
    // Same pixel order copies as is; otherwise red and blue are swapped pixel by pixel.
    if (src.Order() == dst.Order()) {
      std::copy(from, from + r.Width(), to);
    } else {
      for (std::int32_t x = 0; x < r.Width(); ++x) to[x] = SwapRedBlue(from[x]);
    }
  }
}

}  // namespace

void ScreenRecorder::Shown(const NativeWindow& window, std::int32_t width, std::int32_t height) {
  // Assignment replaces any earlier copy, so a window shown again starts white.
  copies_[&window] = Bitmap(width, height, clWhite);
}

void ScreenRecorder::Hidden(const NativeWindow& window) { copies_.erase(&window); }

void ScreenRecorder::Record(NativeWindow& window, const std::vector<TRect>& areas) {
  const auto copy = copies_.find(&window);
  if (copy == copies_.end()) return;
  const Bitmap& src = window.Image();
  Bitmap& pixels = copy->second;
  // A copy whose window image changed size is resized to match, with white as the fill.
  if (pixels.Width() != src.Width() || pixels.Height() != src.Height())
    pixels.Resize(src.Width(), src.Height(), clWhite);
  Frame frame{&window.Form(), {}};
  for (const TRect& a : areas) {
    const TRect r = Intersect(a, src.Bounds());
    if (r.IsEmpty()) continue;
    // Copy and image share size and origin, so each area lands in place.
    Blit(src, r, pixels, {0, 0});
    // Counted after clipping: a 50 by 40 area of which half the width lies on the image adds 1000.
    presented_pixels_ += std::int64_t(r.Width()) * r.Height();
    frame.areas.push_back(r);
  }
  // A present is counted and framed even when every area was clipped away.
  ++present_count_;
  frames_.push_back(std::move(frame));
}

void ScreenRecorder::ClearFrames() {
  // The window copies stay, so screenshots still show what was presented.
  frames_.clear();
  present_count_ = 0;
  presented_pixels_ = 0;
}

Bitmap ScreenRecorder::WindowImage(const NativeWindow* window) const {
  const auto copy = copies_.find(window);
  return copy == copies_.end() ? Bitmap() : copy->second;
}

Bitmap ScreenRecorder::ScreenImage(const VirtualScreen& screen) const {
  // In device pixels: the screen's logical size and the windows' positions times its scale.
  const TRect rect = screen.Rect();
  const std::int32_t s = screen.Scale();
  Bitmap image(rect.Width() * s, rect.Height() * s, kBackground);
  for (const VirtualScreen::Window* w : screen.Stack()) {
    const auto copy = copies_.find(w);
    // Minimised windows and windows without a copy are skipped; later windows in the stack paint
    // over earlier ones, and positions are scaled with saturation so a far-off window is clipped
    // out by Blit.
    if (!w->Minimised() && copy != copies_.end())
      Blit(copy->second, copy->second.Bounds(), image,
           {SaturatingMul(w->At().X, s), SaturatingMul(w->At().Y, s)});
  }
  return image;
}

}  // namespace kiv
