/*
 * Builds the host's scaled bitmap and records its controls' requests: each goes to its own list
 * only while recording is on, and ClearRecord empties all three lists but leaves recording as it
 * was.
 */
#include "platform/ui/offscreen_host.h"

#include "platform/ui/device_scale.h"

namespace kiv {

// CheckedScale refuses a bad scale before the bitmap exists; 100 x 50 at scale 2 makes it 200 x
// 100.
OffscreenHost::OffscreenHost(std::int32_t width, std::int32_t height, TColor color, TColor fill,
                             std::int32_t scale)
    : bitmap_(width * CheckedScale(scale), height * scale, fill), scale_(scale), color_(color) {}

void OffscreenHost::InvalidateArea(const TRect& area) {
  if (recording_) invalidated_.push_back(area);
}

void OffscreenHost::AreaDrawn(const TRect& area) {
  if (recording_) drawn_.push_back(area);
}

void OffscreenHost::CursorChanged(TControl& control) {
  if (recording_) cursors_.push_back(control.Cursor());
}

void OffscreenHost::ClearRecord() {
  invalidated_.clear();
  drawn_.clear();
  cursors_.clear();
}

}  // namespace kiv
