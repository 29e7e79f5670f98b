#pragma once
// Where a window goes on the screen. Every position a window is shown or moved at (a window
// description's Left and Top, centring, a dialog beside its owner, whose own position the window
// system or another program may have reported anywhere) passes through KeepInside, so that no
// window of the program opens where the user cannot see or reach it.

#include <algorithm>
#include <cstdint>

#include "platform/graphics/types.h"
#include "platform/ui/device_scale.h"

namespace kiv {

// The top-left nearest to `at` at which a window of width x height lies inside `area`. On an axis
// where the window is larger than the area it starts at the area's start, so that its top-left
// (the title, the first controls) stays reachable. An empty area (nothing known of the screen)
// leaves `at` as it is.
constexpr TPoint KeepInside(TPoint at, std::int32_t width, std::int32_t height, const TRect& area) {
  if (area.IsEmpty()) return at;
  const auto axis = [](std::int32_t pos, std::int32_t size, std::int32_t start, std::int32_t end) {
    return std::max(std::min(pos, SaturatingSub(end, std::max(size, 0))), start);
  };
  return {axis(at.X, width, area.Left, area.Right), axis(at.Y, height, area.Top, area.Bottom)};
}
static_assert(KeepInside({5104, 3082}, 189, 238, {0, 0, 1920, 1080}) == TPoint{1731, 842});
static_assert(KeepInside({-221, -197}, 762, 595, {0, 0, 320, 200}) == TPoint{0, 0});

// The logical pixels that lie wholly inside an area of device pixels at `scale`: a work area that
// starts or ends within a logical pixel keeps windows off that pixel.
constexpr TRect LogicalArea(const TRect& device, std::int32_t scale) {
  return {-ToLogical(-device.Left, scale), -ToLogical(-device.Top, scale),
          ToLogical(device.Right, scale), ToLogical(device.Bottom, scale)};
}
static_assert(LogicalArea({1, 0, 1921, 1080}, 2) == TRect{1, 0, 960, 540});

}  // namespace kiv
