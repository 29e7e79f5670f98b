// Bounds at the ends of the 32-bit range: a control's right and bottom edges always exist, and
// nothing that derives from its bounds overflows (the repaint, the clip and origin of its canvas,
// the routing of the pointer). The sanitized build turns any overflow into a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

// A control that starts at (0, 0, 10, 10); `set` changes its bounds; `bounds` is the outcome. A
// size that would put the right or bottom edge past the range shrinks to fit; a negative one
// becomes 0.
struct Extreme {
  const char* name;
  std::function<void(TControl&)> set;
  TRect bounds;
};

void PrintTo(const Extreme& c, std::ostream* os) { *os << c.name; }

const Extreme kExtremes[] = {
    {"MaxWidthThenLeftOne",
     [](TControl& c) {
       c.SetWidth(Max);
       c.SetLeft(1);
     },
     {1, 0, Max, 10}},
    {"MaxHeightThenTopOne",
     [](TControl& c) {
       c.SetHeight(Max);
       c.SetTop(1);
     },
     {0, 1, 10, Max}},
    {"MaxLeftAndTop",
     [](TControl& c) {
       c.SetLeft(Max);
       c.SetTop(Max);
     },
     {Max, Max, Max, Max}},
    {"MinCornerMaxSize", [](TControl& c) { c.SetBounds(Min, Min, Max, Max); }, {Min, Min, -1, -1}},
    {"MinCornerMaxSizeMovedRight",
     [](TControl& c) {
       c.SetBounds(Min, Min, Max, Max);
       c.SetLeft(Max - 5);
     },
     {Max - 5, Min, Max, -1}},
    {"NegativeSizes", [](TControl& c) { c.SetBounds(5, 6, -3, Min); }, {5, 6, 5, 6}},
    {"MaxEverything", [](TControl& c) { c.SetBounds(Max, Max, Max, Max); }, {Max, Max, Max, Max}},
    {"CoversTheWindow",
     [](TControl& c) { c.SetBounds(-50, -50, Max, Max); },
     {-50, -50, Max - 50, Max - 50}},
};

class ControlBounds : public WindowTest, public testing::WithParamInterface<Extreme> {};

TEST_P(ControlBounds, StayInRangeAndEverythingDerivedFromThemToo) {
  LogControl& c = Add(*main, "c", {0, 0, 10, 10});
  main->Show();
  app.Flush();
  GetParam().set(c);
  const TRect b = GetParam().bounds;
  EXPECT_EQ(c.BoundsRect(), b);
  EXPECT_EQ(c.Width(), b.Width());
  EXPECT_EQ(c.Height(), b.Height());
  EXPECT_EQ(c.ClientRect(), (TRect{0, 0, b.Width(), b.Height()}));

  // Repaint, then draw directly at the ends of the range.
  c.Invalidate();
  app.Flush();
  TCanvas& canvas = c.Canvas();
  canvas.SetBrushColor(clRed);
  canvas.FillRect({Min, Min, Max, Max});
  canvas.FillRect(c.ClientRect());
  canvas.TextOut(Max - 1, Max - 1, "x");
  canvas.TextOut(Min, Min, "x");
  canvas.MoveTo(Min, Min);
  canvas.LineTo(Max, Max);
  canvas.Rectangle(Min, Min, Max, Max);
  EXPECT_EQ(canvas.Pixel(Max, Max), clBlack);
  EXPECT_EQ(canvas.Pixel(Min, Min), clBlack);
  c.Invalidate();
  app.Flush();

  // The pointer: pressed inside where the control reaches the window, dragged to the ends.
  const auto push = [&](InputEvent::Kind kind, std::int32_t x, std::int32_t y) {
    InputEvent e;
    e.kind = kind;
    e.window = main->Window();
    e.x = x;
    e.y = y;
    backend.Push(e);
  };
  push(InputEvent::MouseDown, 0, 0);
  push(InputEvent::MouseMove, Max, Max);
  push(InputEvent::MouseMove, Min, Min);
  push(InputEvent::MouseUp, Max, Min);
  push(InputEvent::MouseMove, Min, Max);
  RunScript();
  // Coordinates that lie outside the control's range reach it cut to the range. The press and
  // the release, each at a place where no move was delivered, bring a move there first (the
  // release's with the left button still held).
  if (c.BoundsRect().Contains(0, 0)) {
    const auto local = [&](std::int64_t x, std::int64_t y) {
      return "c move " + std::to_string(std::clamp<std::int64_t>(x - b.Left, Min, Max)) + "," +
             std::to_string(std::clamp<std::int64_t>(y - b.Top, Min, Max));
    };
    EXPECT_EQ(log.Only({"c move"}),
              (std::vector<std::string>{local(0, 0), local(Max, Max), local(Min, Min),
                                        local(Max, Min) + " L"}));
  }
  EXPECT_EQ(main->Captured(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Extremes, ControlBounds, testing::ValuesIn(kExtremes),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
