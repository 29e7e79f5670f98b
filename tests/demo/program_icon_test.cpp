#include "demo/program_icon.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ui/device_scale.h"

using namespace kiv;

namespace {

// At scale 2 and 3 each pixel of the icon at scale 1 is a square of that many pixels: edges and
// gaps keep their proportions, nothing is smoothed.
TEST(ProgramIcon, TheIconAtAScaleIsTheIconWithEveryPixelASquare) {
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

// What the program gives its windows: a drawing for each scale, smallest first, which the
// platform accepts.
TEST(ProgramIcon, GivesADrawingForEveryScale) {
  const kiv::WindowIcon icon = ProgramIcon();
  ASSERT_EQ(icon.size(), std::size_t(MaxScale));
  EXPECT_NO_THROW(kiv::CheckedIcon(icon));
  for (std::int32_t s = 1; s <= MaxScale; ++s) {
    const kiv::IconImage* image = kiv::IconForScale(icon, s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->side, IconSize * s);
    EXPECT_EQ(image->pixels, ProgramIconPixels(s)) << "scale " << s;
  }
}

}  // namespace
