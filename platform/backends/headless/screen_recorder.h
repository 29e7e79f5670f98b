#pragma once
// The headless backend's record of what reached the screen: one frame per present, the pixels
// presented, and the presented copy of each shown window, from which screenshots are made.
// A window shows white until its first frame is presented.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/headless/virtual_screen.h"
#include "platform/graphics/bitmap.h"

namespace kiv {

class ScreenRecorder {
 public:
  struct Frame {
    TForm* form;
    std::vector<TRect> areas;
  };
  static constexpr TColor kBackground = 0x00808080;

  // The window came on the screen, or left it (its copy goes).
  void Shown(const NativeWindow& window, std::int32_t width, std::int32_t height);
  void Hidden(const NativeWindow& window);
  // Copies these areas of the window's image to its presented copy, as one frame. A window that
  // is not on the screen presents nothing.
  void Record(NativeWindow& window, const std::vector<TRect>& areas);

  const std::vector<Frame>& Frames() const { return frames_; }
  std::int64_t PresentCount() const { return present_count_; }
  std::int64_t PresentedPixels() const { return presented_pixels_; }
  void ClearFrames();

  // What was presented of one window (empty when it is not on the screen), or the whole screen
  // with its windows in stacking order over a grey background.
  Bitmap WindowImage(const NativeWindow* window) const;
  Bitmap ScreenImage(const VirtualScreen& screen) const;

 private:
  std::unordered_map<const NativeWindow*, Bitmap> copies_;
  std::vector<Frame> frames_;
  std::int64_t present_count_ = 0;
  std::int64_t presented_pixels_ = 0;
};

}  // namespace kiv
