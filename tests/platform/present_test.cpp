// What reaches the screen per frame: the areas that one Present hands the backend never overlap,
// so no pixel is copied twice, and together they hold every pixel that was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

// One event's drawing: direct fills and invalidations of the 200 x 100 main window, in order.
struct Step {
  bool draw;  // drawn at once, or invalidated for the repaint
  // Left, Top, Right, Bottom, with Right and Bottom outside the area, as the pixel loop below
  // reads it.
  TRect area;
};
struct Drawing {
  const char* name;
  std::vector<Step> steps;
};

// gtest prints a parameter through this, so a failing case shows its name instead of raw bytes.
void PrintTo(const Drawing& c, std::ostream* os) { *os << c.name; }

// In JoinsChain, {4, 0, 11, 5} bridges the first two areas and {14, 4, 31, 6} reaches from the
// second to the third. In BeyondTheWindow every area runs past the 200 x 100 client area.
const Drawing kDrawings[] = {
    {"ThirdMeetsTheFirst",
     {{true, {0, 0, 10, 10}}, {true, {20, 0, 30, 10}}, {true, {5, 5, 15, 15}}}},
    {"JoinedAreaReachesAnEarlierOne",
     {{true, {0, 0, 10, 10}},
      {true, {20, 0, 30, 10}},
      {true, {25, 5, 35, 15}},
      {true, {8, 8, 22, 12}}}},
    {"JoinsChain",
     {{true, {0, 0, 5, 5}},
      {true, {10, 0, 15, 5}},
      {true, {30, 0, 35, 5}},
      {true, {4, 0, 11, 5}},
      {true, {14, 4, 31, 6}}}},
    {"SameAreaTwice", {{true, {50, 50, 60, 60}}, {true, {0, 0, 3, 3}}, {true, {50, 50, 60, 60}}}},
    {"TouchingAreasStayApart",
     {{true, {0, 0, 10, 10}}, {true, {10, 0, 20, 10}}, {true, {0, 10, 10, 20}}}},
    {"DrawnThenInvalidatedOver",
     {{true, {40, 40, 60, 60}},
      {false, {30, 30, 50, 50}},
      {true, {100, 0, 110, 10}},
      {false, {105, 5, 120, 20}}}},
    {"InvalidatedThenDrawnOver", {{false, {0, 0, 50, 50}}, {true, {40, 40, 80, 80}}}},
    {"BeyondTheWindow",
     {{true, {-10, -10, 5, 5}}, {true, {195, 95, 300, 300}}, {true, {-20, 0, 250, 3}}}},
};

class Presenting : public WindowTest, public testing::WithParamInterface<Drawing> {};

TEST_P(Presenting, FramesHoldEveryDrawnPixelOnce) {
  LogControl& painter = Add(*main, "painter", {0, 0, 200, 100});
  // Every step runs inside one click handler, so all of a case's drawing belongs to a single
  // event.
  painter.OnDown = [&] {
    TCanvas& c = painter.Canvas();
    c.SetBrushColor(clRed);
    for (const Step& s : GetParam().steps) {
      if (s.draw)
        c.FillRect(s.area);
      else
        main->InvalidateArea(s.area);
    }
  };
  main->Show();
  app.Flush();
  // Frames from showing the window are dropped here, so only what the click produced is checked.
  backend.ClearFrames();
  backend.Click(*main, 150, 50);
  RunScript();

  std::vector<TRect> presented;
  for (const auto& frame : backend.Frames()) {
    EXPECT_EQ(frame.form, main);
    // Areas within one frame are checked pair by pair, because overlapping areas would copy a
    // pixel twice.
    for (std::size_t i = 0; i < frame.areas.size(); ++i)
      for (std::size_t j = i + 1; j < frame.areas.size(); ++j)
        EXPECT_TRUE(Intersect(frame.areas[i], frame.areas[j]).IsEmpty())
            << frame.areas[i] << " and " << frame.areas[j] << " in one frame";
    presented.insert(presented.end(), frame.areas.begin(), frame.areas.end());
  }
  for (const Step& s : GetParam().steps) {
    // Drawn areas are first cut to the client bitmap, so parts drawn beyond the window are not
    // required on screen.
    const TRect a = Intersect(s.area, main->ClientBitmap().Bounds());
    for (std::int32_t y = a.Top; y < a.Bottom; ++y)
      for (std::int32_t x = a.Left; x < a.Right; ++x) {
        const bool shown = std::any_of(presented.begin(), presented.end(),
                                       [&](const TRect& r) { return r.Contains(x, y); });
        ASSERT_TRUE(shown) << "(" << x << ", " << y << ") never presented";
      }
  }
  // The screen shows the window's pixels.
  const Bitmap shown = backend.WindowImage(*main);
  // Both images go through the same legend, clBtnFace as '.' and clRed as 'r', so the two sides
  // can be compared.
  EXPECT_EQ(
      Map(shown, shown.Bounds(), {{ColorToRGB(clBtnFace), '.'}, {clRed, 'r'}}),
      Map(main->ClientBitmap(), shown.Bounds(), {{ColorToRGB(clBtnFace), '.'}, {clRed, 'r'}}));
}

// Each instance takes its test name from the case's name field.
INSTANTIATE_TEST_SUITE_P(Areas, Presenting, testing::ValuesIn(kDrawings),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
