// The X11 backend's device scale from the server's resources, read without a server.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

// After the test framework: Xlib's macros (None, Bool, ...) would break its headers.
#include "platform/backends/x11/x11_scale.h"

using namespace kiv;

namespace {

TEST(X11Scale, XftDpiToTheNearestMultipleOf96) {
  const struct {
    const char* resources;
    std::int32_t expected;
  } cases[] = {
      {nullptr, 1},                                 // plain Xvfb: no resources at all
      {"Xcursor.size:\t24\n", 1},                   // resources, none of them Xft.dpi
      {"Xft.dpi:\t96\n", 1},                        // as xrdb writes them
      {"Xft.dpi: 192\n", 2},                        //
      {"Xft.dpi:\t144\n", 2},                       // 1.5 rounds up
      {"Xft.dpi:\t143\n", 1},                       //
      {"Xft.dpi:\t288.0\n", 3},                     //
      {"Xft.dpi:\t480\n", 3},                       // at most 3
      {"Xft.dpi:\t40\n", 1},                        // at least 1
      {"Xft.antialias:\t1\nXft.dpi:\t192  \n", 2},  // among others, blanks after it
      {"Xft.dpi:\thigh\n", 1},                      // no number: no density known
      {"Xft.dpi:\t192dpi\n", 1},                    //
      {"Xft.dpi:\t-192\n", 1},                      //
      {"*dpi:\t192\n", 2},                          // a wildcard that matches it
      {"Xft.dpi:\t1e9\n", 1},                       // numbers in other forms are none
      {"Xft.dpi:\tinf\n", 1},                       //
      {"Xft.dpi:\t0x120\n", 1},                     //
      {"Xft.dpi:\t144.0\n", 2},                     //
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleOfResources(c.resources), c.expected)
        << (c.resources ? c.resources : "(no resources)");
}

TEST(X11Scale, WorkAreaIsTheDesktopsEntryCutToTheScreen) {
  const struct {
    const char* what;
    std::vector<long> entry;
    TRect expected;
  } cases[] = {
      {"no property", {}, {0, 0, 1920, 1080}},
      {"a panel at the top", {0, 32, 1920, 1048}, {0, 32, 1920, 1080}},
      {"docks on both sides", {64, 0, 1792, 1080}, {64, 0, 1856, 1080}},
      {"short", {0, 32, 1920}, {0, 0, 1920, 1080}},
      {"larger than the screen", {-100, -100, 5000, 5000}, {0, 0, 1920, 1080}},
      {"off the screen", {5000, 3000, 100, 100}, {0, 0, 1920, 1080}},
      {"empty", {100, 100, 0, 0}, {0, 0, 1920, 1080}},
      {"absurd values", {LONG_MIN, LONG_MAX, LONG_MAX, LONG_MIN}, {0, 0, 1920, 1080}},
  };
  for (const auto& c : cases) {
    const TRect got =
        WorkAreaOfEntry(c.entry.empty() ? nullptr : c.entry.data(), c.entry.size(), 1920, 1080);
    EXPECT_EQ(got, c.expected) << c.what << ": " << got.Left << "," << got.Top << " " << got.Right
                               << "," << got.Bottom;
  }
}

}  // namespace
