// The demonstration on a screen of scale 2: the main window of the README's picture, each of its
// logical pixels a 2 x 2 block of the colour it has there (text and curves excepted), and the
// pointer, given in logical pixels, reaching the cells it reaches at scale 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/png.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/scale_check.h"

using namespace kiv;

namespace {

class ScaledDemoTest : public DemoTest {
 protected:
  void SetUp() override {
    backend.SetScale(2);
    DemoTest::SetUp();
  }
};

}  // namespace

// The README's main window (tools/replay/examples/screenshots.txt): "circle" chosen, the pointer
// resting on "rect". The picture kept for scale 1 is checked against the program elsewhere.
TEST_F(ScaledDemoTest, MainWindowIsTheScale1PictureInWholeBlocksButTextAndCurves) {
  const char* source = std::getenv("KIV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const Bitmap one = ReadPng(std::string(source) + "/tests/screenshots/main.png");
  std::vector<std::unique_ptr<CurveMask>> masks;
  for (TControl* c :
       {static_cast<TControl*>(Form1->mainbtn), static_cast<TControl*>(Form1->propbtn),
        static_cast<TControl*>(Form1->PaintBox1)})
    masks.push_back(std::make_unique<CurveMask>(static_cast<TGraphicControl*>(c)->Canvas(),
                                                TPoint{c->Left(), c->Top()}, 2));
  Form1->Show();
  MoveTo(*Form1, {378, 33});
  ClickAt(*Form1, {378, 33});
  MoveTo(*Form1, {588, 33});
  Bitmap two;
  Bitmap screen;
  Check([&] {
    two = backend.WindowImage(*Form1);
    screen = backend.ScreenImage();
  });
  backend.Quit();
  Run();
  ASSERT_EQ(two.Width(), 2 * one.Width());
  ASSERT_EQ(two.Height(), 2 * one.Height());
  const auto skip = [&](std::int32_t x, std::int32_t y) {
    for (const auto& m : masks)
      if ((*m)(x, y)) return true;
    return false;
  };
  EXPECT_EQ(BlockMismatches(one, two, 2, one.Bounds(), skip), "");
  // The screen's picture is in device pixels too, with the window at twice its logical place.
  ASSERT_EQ(screen.Width(), 2 * backend.ScreenRect().Width());
  EXPECT_EQ(screen.Pixel(2 * Form1->Left() + 9, 2 * Form1->Top() + 7), two.Pixel(9, 7));
  EXPECT_EQ(SelectedTool, 3);
}

// Pointer positions are logical: a click in the middle of each cell, as the controls place it,
// presses that cell.
TEST_F(ScaledDemoTest, ClicksInLogicalPixelsPressTheCellUnderThem) {
  Form1->Show();
  for (int tool : {6, 2, 4, 5}) {
    ClickAt(*Form1, ToolButton(tool));
    Check([tool] { EXPECT_EQ(SelectedTool, tool); });
  }
  backend.Quit();
  Run();
}
