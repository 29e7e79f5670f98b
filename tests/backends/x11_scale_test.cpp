// The X11 backend's device scale from the server's resources, read without a server.

#include <gtest/gtest.h>

// After the test framework: Xlib's macros (None, Bool, ...) would break its headers.
#include "platform/backends/x11/x11_scale.h"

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
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleOfResources(c.resources), c.expected)
        << (c.resources ? c.resources : "(no resources)");
}

}  // namespace
