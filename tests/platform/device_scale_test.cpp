// The device scale shared by the backends: from a density, pointer positions back to logical
// pixels, and the program's icon drawn at a scale.

#include "platform/ui/device_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/program_icon.h"

namespace {

TEST(DeviceScale, DpiToTheNearestWholeScale) {
  const struct {
    double dpi;
    std::int32_t expected;
  } cases[] = {{0, 1},   {-96, 1}, {NAN, 1},   {48, 1},  {96, 1},   {143.9, 1},
               {144, 2}, {192, 2}, {239.9, 2}, {288, 3}, {1000, 3}, {INFINITY, 3}};
  for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi), c.expected) << c.dpi << " dpi";
}

TEST(DeviceScale, DevicePositionsFloorToLogicalOnes) {
  const struct {
    std::int32_t device, scale, expected;
  } cases[] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1},   {5, 3, 1}, {6, 3, 2},
               {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {7, 1, 7}, {-7, 1, -7}};
  for (const auto& c : cases)
    EXPECT_EQ(ToLogical(c.device, c.scale), c.expected) << c.device << " / " << c.scale;
}

// At scale 2 and 3 each pixel of the icon at scale 1 is a square of that many pixels: edges and
// gaps keep their proportions, nothing is smoothed.
TEST(DeviceScale, TheIconAtAScaleIsTheIconWithEveryPixelASquare) {
  const IconPixels one = ProgramIconPixels(1);
  ASSERT_EQ(one.size(), std::size_t(IconSize * IconSize));
  for (const std::int32_t s : {2, 3}) {
    const IconPixels big = ProgramIconPixels(s);
    const std::int32_t side = IconSize * s;
    ASSERT_EQ(big.size(), std::size_t(side * side)) << "scale " << s;
    std::int32_t wrong = 0;
    for (std::int32_t y = 0; y < side; ++y)
      for (std::int32_t x = 0; x < side; ++x)
        wrong += big[std::size_t(y * side + x)] != one[std::size_t(y / s * IconSize + x / s)];
    EXPECT_EQ(wrong, 0) << "scale " << s;
  }
}

}  // namespace
