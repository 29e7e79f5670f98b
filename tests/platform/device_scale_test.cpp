// The device scale shared by the backends: from a density, and pointer positions back to logical
// pixels.

#include "platform/ui/device_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "demo/program_icon.h"

using namespace kiv;

namespace {

TEST(DeviceScale, DpiToTheNearestWholeScale) {
  const struct {
    double dpi;
    std::int32_t expected;
  } cases[] = {{0, 1},   {-96, 1}, {NAN, 1},   {48, 1},  {96, 1},   {143.9, 1},
               {144, 2}, {192, 2}, {239.9, 2}, {288, 3}, {1000, 3}, {INFINITY, 3}};
  for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi), c.expected) << c.dpi << " dpi";
}

// Only a plain decimal number is a density; anything else is as if no resource were set.
TEST(DeviceScale, ResourceTextIsAPlainDecimalNumberOrNothing) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"96", 96},   {"144", 144},    {"144.5", 144.5}, {" 192\t", 192},     {"0", 0},
      {nullptr, 0}, {"", 0},         {"  ", 0},        {"1e9", 0},          {"1E3", 0},
      {"inf", 0},   {"infinity", 0}, {"nan", 0},       {"0x120", 0},        {"0X1p8", 0},
      {"-192", 0},  {"+192", 0},     {"192dpi", 0},    {"192.", 0},         {".5", 0},
      {"1 92", 0},  {"192,5", 0},    {"high", 0},      {"1000000000", 1e9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DpiOfText(c.text), c.expected) << '"' << (c.text ? c.text : "(none)") << '"';
}

// The scale the density asks for, lowered until the main window fits the work area.
TEST(DeviceScale, TheMainWindowFitsTheWorkAreaAtTheChosenScale) {
  const struct {
    std::int32_t wanted, width, height, room_width, room_height, expected;
  } cases[] = {
      {2, 762, 595, 3840, 2160, 2},  // a dense screen: scale 2 fits
      {2, 762, 595, 1920, 1080, 1},  // 150% on a full-HD screen: 1190 rows do not fit in 1080
      {2, 762, 595, 1920, 1190, 2},  // exactly filling it
      {2, 762, 595, 1523, 2160, 1},  // one column short
      {3, 762, 595, 1920, 1200, 2},  // lowered as far as it must be, not further
      {3, 762, 595, 320, 200, 1},    // nothing fits: the smallest
      {1, 762, 595, 320, 200, 1},
      {0, 10, 10, 100, 100, 1},  // out of range asks
      {9, 10, 10, 100, 100, MaxScale},
      {3, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1},  // no overflow on the way
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittingScale(c.wanted, c.width, c.height, c.room_width, c.room_height), c.expected)
        << c.width << " x " << c.height << " at " << c.wanted << " in " << c.room_width << " x "
        << c.room_height;
}

TEST(DeviceScale, DevicePositionsFloorToLogicalOnes) {
  const struct {
    std::int32_t device, scale, expected;
  } cases[] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1},   {5, 3, 1}, {6, 3, 2},
               {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {7, 1, 7}, {-7, 1, -7}};
  for (const auto& c : cases)
    EXPECT_EQ(ToLogical(c.device, c.scale), c.expected) << c.device << " / " << c.scale;
}

}  // namespace
