// The icon that a program gives its windows: which drawing a scale takes, which icons are refused,
// and that the application hands the backend what it was given and nothing of its own.

#include "platform/ui/window_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

namespace kiv {}
using namespace kiv;

namespace {

IconImage Square(std::int32_t side, std::uint32_t pixel = 0xFF000000u) {
  return {side, std::vector<std::uint32_t>(std::size_t(side) * std::size_t(side), pixel)};
}

TEST(WindowIcon, EachScaleTakesTheDrawingMadeForIt) {
  const WindowIcon icon = {Square(16), Square(32), Square(48)};
  const struct { std::int32_t scale, side; } cases[] = {{1, 16}, {2, 32}, {3, 48}, {4, 16}};
  for (const auto& c : cases) {
    const IconImage* image = IconForScale(icon, c.scale);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->side, c.side) << "scale " << c.scale;
  }
  EXPECT_EQ(IconForScale({Square(16), Square(48)}, 2)->side, 16) << "no drawing for scale 2";
  EXPECT_EQ(IconForScale({}, 1), nullptr);
}

TEST(WindowIcon, AnIconThatIsNotWholeIsRefused) {
  IconImage short_of_pixels = Square(16);
  short_of_pixels.pixels.pop_back();
  const struct {
    const char* what;
    WindowIcon icon;
    const char* message;  // null: accepted
  } cases[] = {
      {"none", {}, nullptr},
      {"one drawing", {Square(32)}, nullptr},
      {"smallest first", {Square(32), Square(64)}, nullptr},
      {"empty side", {Square(0)}, "icon drawing 0: side 0 out of range 1 to 1024"},
      {"too large", {Square(1025)}, "icon drawing 0: side 1025 out of range 1 to 1024"},
      {"short of pixels",
       {Square(8), short_of_pixels},
       "icon drawing 1: 255 pixels for a side of 16"},
      {"largest first", {Square(64), Square(32)}, "icon drawing 1: not larger than the one before"},
      {"a side twice", {Square(32), Square(32)}, "icon drawing 1: not larger than the one before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.message) {
      EXPECT_NO_THROW(CheckedIcon(c.icon));
      continue;
    }
    try {
      CheckedIcon(c.icon);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// A headless backend that records the icons it is given.
class IconRecorder : public HeadlessBackend {
 public:
  void SetIcon(const WindowIcon& icon) override { given.push_back(icon); }
  std::vector<WindowIcon> given;
};

TEST(WindowIcon, TheApplicationGivesTheBackendOnlyWhatTheProgramGave) {
  IconRecorder backend;
  {
    TApplication app;
    app.SetBackend(&backend);
    EXPECT_TRUE(backend.given.empty()) << "a program that gives no icon has none";
  }
  TApplication app;
  app.SetIcon({Square(32, 0xFF112233u)});  // before the backend: handed on with it
  app.SetBackend(&backend);
  ASSERT_EQ(backend.given.size(), 1u);
  EXPECT_EQ(backend.given[0][0].pixels[0], 0xFF112233u);
  // A refused icon reaches no backend and leaves the one before.
  EXPECT_THROW(app.SetIcon({Square(0)}), std::invalid_argument);
  EXPECT_EQ(backend.given.size(), 1u);
  app.SetBackend(&backend);
  ASSERT_EQ(backend.given.size(), 2u);
  EXPECT_EQ(backend.given[1][0].pixels[0], 0xFF112233u);
}

}  // namespace
