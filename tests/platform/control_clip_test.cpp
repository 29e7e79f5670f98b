// A control's canvas draws only inside the control's rectangle of its window's backing store, and
// inside the repainted area during a repaint, whatever it is asked to draw.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "tests/platform/window_fixture.h"

using namespace kiv;

namespace {

// Draws `draw` on each repaint, in a colour that differs from the previous call's, so that a
// pixel drawn again shows as changed.
class DrawControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  void Draw() {
    TCanvas& c = Canvas();
    const TColor ink = (++calls % 2) ? clRed : clBlue;
    c.SetPenColor(ink);
    c.SetBrushColor(ink);
    c.SetFontColor(ink);
    if (draw) draw(c);
  }
  std::function<void(TCanvas&)> draw;
  int calls = 0;

 protected:
  void Paint() override { Draw(); }
};

struct Drawing {
  const char* name;
  std::function<void(TCanvas&)> draw;
};

void PrintTo(const Drawing& c, std::ostream* os) { *os << c.name; }

const Drawing kDrawings[] = {
    {"FillRect",
     [](TCanvas& c) {
       c.FillRect({-20, -20, 200, 200});
     }},
    {"FillRectAtTheEnds",
     [](TCanvas& c) {
       c.FillRect({INT32_MIN, INT32_MIN, INT32_MAX, 12});
     }},
    {"WideLines",
     [](TCanvas& c) {
       c.SetPenWidth(15);
       c.MoveTo(-30, 5);
       c.LineTo(80, 5);  // across, thick
       c.LineTo(80, -40);
       c.LineTo(-10, 60);  // a diagonal through every edge
     }},
    {"WideRectangle",
     [](TCanvas& c) {
       c.SetPenWidth(9);
       c.Rectangle(-3, -3, 43, 33);
     }},
    {"WideEllipse",
     [](TCanvas& c) {
       c.SetPenWidth(25);
       c.Ellipse(-10, -10, 50, 40);
     }},
    {"WideRoundRect",
     [](TCanvas& c) {
       c.SetPenWidth(12);
       c.RoundRect(-5, -5, 45, 35, 30, 30);
     }},
    {"TextOut",
     [](TCanvas& c) {
       c.SetFontHeight(-40);
       c.TextOut(-8, -12, "Wg|My");
       c.SetFontHeight(-9);
       c.SetFontStyle(fsUnderline | fsStrikeOut);
       c.TextOut(30, 25, "underlined, struck out");
     }},
    {"ClearTextOut",
     [](TCanvas& c) {
       c.SetBrushStyle(bsClear);
       c.SetFontHeight(-30);
       c.TextOut(-4, 10, "WWWW");
     }},
};

// The control covers (40, 30)-(80, 60) of the 200 x 100 main window.
class ControlClip : public WindowTest, public testing::WithParamInterface<Drawing> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    box = &Add<DrawControl>(*main, "box", {40, 30, 80, 60});
    main->Show();
    app.Flush();
    box->draw = GetParam().draw;
  }

  // The pixels of the backing store that differ from `before` lie inside `area`, and some do.
  void ExpectChangesWithin(const Bitmap& before, const TRect& area) {
    const Bitmap& now = main->ClientBitmap();
    std::string outside;
    int inside = 0;
    for (std::int32_t y = 0; y < now.Height(); ++y) {
      for (std::int32_t x = 0; x < now.Width(); ++x) {
        if (now.Pixel(x, y) == before.Pixel(x, y)) continue;
        if (area.Contains(x, y))
          ++inside;
        else
          outside += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
    EXPECT_EQ(outside, "");
    EXPECT_GT(inside, 0) << "nothing was drawn";
  }

  DrawControl* box = nullptr;
};

TEST_P(ControlClip, DrawingAtAnyTimeStaysInTheControl) {
  const Bitmap before = main->ClientBitmap();
  box->Draw();
  ExpectChangesWithin(before, box->BoundsRect());
  for (const TRect& r : main->TakeChanged())
    EXPECT_EQ(Intersect(r, box->BoundsRect()), r) << "reported beyond the control";
}

TEST_P(ControlClip, RepaintingStaysInTheRepaintedArea) {
  box->Draw();  // a first colour, so that the repaint below changes what it draws
  app.Flush();
  const Bitmap before = main->ClientBitmap();
  const TRect part{50, 35, 62, 47};
  main->InvalidateArea(part);
  app.Flush();
  ExpectChangesWithin(before, part);
}

INSTANTIATE_TEST_SUITE_P(Calls, ControlClip, testing::ValuesIn(kDrawings),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
