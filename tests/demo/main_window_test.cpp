// The main window: start-up, the tool row's captions and pictograms, choosing a tool, the
// information panel and closing.
#include <string>
#include <vector>

#include "tests/demo/demo_fixture.h"

using namespace kiv;

namespace {

struct PaintRecord {
  Byte BtnNr;
  TBtnStatus status;
  TFontStyles caption_style;
  friend bool operator==(const PaintRecord&, const PaintRecord&) = default;
};

}  // namespace

class MainWindow : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    // Each drawn tool button is recorded with the caption style its handler left on the canvas.
    paint = Form1->mainbtn->onBtnPaint;
    Form1->mainbtn->onBtnPaint = [this](TObject* s, Byte n, TBtnStatus st) {
      paint(s, n, st);
      painted.push_back({n, st, Form1->mainbtn->Canvas().Font().Style()});
    };
    change = Form1->mainbtn->onBtnChange;
    Form1->mainbtn->onBtnChange = [this](TObject* s, Byte n, TBtnStatus st, TMouseButton b) {
      changes.push_back(n);
      change(s, n, st, b);
    };
  }

  // What is on the screen of the main window.
  Bitmap Shot() { return backend.WindowImage(*Form1); }

  TBtnPaintProc paint;
  TBtnChangeProc change;
  std::vector<PaintRecord> painted;
  std::vector<Byte> changes;
};

TEST_F(MainWindow, StartsCentredWithNoToolAndRegularCaptions) {
  Run();
  EXPECT_TRUE(Form1->Visible());
  EXPECT_EQ(Form1->Left(), (1280 - 762) / 2);
  EXPECT_EQ(Form1->Top(), (1024 - 595) / 2);
  EXPECT_EQ(SelectedTool, 7);
  ASSERT_EQ(painted.size(), 7u);
  for (Byte n = 0; n < 7; ++n) {
    EXPECT_EQ(painted[n], (PaintRecord{n, stFlat, 0})) << "button " << int(n);
    EXPECT_EQ(Form1->mainbtn->GetBtnStatus(n), stFlat);
  }
  EXPECT_FALSE(penwidthform->Visible());
  EXPECT_FALSE(colorform->Visible());
}

TEST_F(MainWindow, HoverBoldsTheCaptionUntilThePointerLeaves) {
  Run();
  painted.clear();
  MoveTo(*Form1, ToolButton(3));
  // The gap between buttons 3 and 4.
  MoveTo(*Form1,
         {Form1->mainbtn->Left() + Form1->mainbtn->GetBtnRect(3).Right + 2, ToolButton(3).Y});
  Run();
  EXPECT_EQ(painted, (std::vector<PaintRecord>{{3, stHI, fsBold}, {3, stFlat, 0}}));
}

TEST_F(MainWindow, PressingAToolLatchesItAndReleasesThePreviousOne) {
  ClickAt(*Form1, ToolButton(3));
  Run();
  EXPECT_EQ(SelectedTool, 3);
  EXPECT_EQ(Form1->mainbtn->GetBtnStatus(3), stDown);

  painted.clear();
  ClickAt(*Form1, ToolButton(5));
  Run();
  EXPECT_EQ(SelectedTool, 5);
  EXPECT_EQ(Form1->mainbtn->GetBtnStatus(3), stFlat);
  // The move from 3 to 5 draws nothing for the down button 3; the press draws 5 down, then 3 up.
  EXPECT_EQ(painted,
            (std::vector<PaintRecord>{{5, stHI, fsBold}, {5, stDown, fsBold}, {3, stFlat, 0}}));

  ClickAt(*Form1, ToolButton(5));  // the button that is down: nothing
  Run();
  EXPECT_EQ(changes, (std::vector<Byte>{3, 5}));
  EXPECT_EQ(SelectedTool, 5);
}

TEST_F(MainWindow, AFullRepaintLeavesOnlyThePressedCaptionBold) {
  ClickAt(*Form1, ToolButton(2));
  MoveTo(*Form1, ToolButton(4));  // highlighted when the repaint comes
  Run();
  painted.clear();
  backend.Expose(*Form1);
  Run();
  ASSERT_EQ(painted.size(), 7u);
  for (const auto& p : painted)
    EXPECT_EQ(p.caption_style, p.BtnNr == 2 ? fsBold : 0) << int(p.BtnNr);
  EXPECT_EQ(Form1->mainbtn->HotBtn(), NoBtn);
}

TEST_F(MainWindow, PictogramsLieUnderTheCaptions) {
  Run();
  const Bitmap shot = Shot();
  auto Pixel = [&](std::int32_t x, std::int32_t y) { return shot.Pixel(x, y); };
  constexpr TColor pictogram = 0x00E0E0E0;
  auto count = [&](int n) {
    int pixels = 0;
    const std::int32_t left = 8 + 5 + 105 * n;
    for (std::int32_t y = 13; y < 53; ++y)
      for (std::int32_t x = left; x < left + 100; ++x) pixels += Pixel(x, y) == pictogram;
    return pixels;
  };
  EXPECT_EQ(count(0), 0);  // "load" and "save" have captions only
  EXPECT_EQ(count(1), 0);
  for (int n = 2; n < 7; ++n) EXPECT_GT(count(n), 60) << "button " << n;
  // The rising diagonal of "line" starts at (L+5, B-5) in the control.
  EXPECT_EQ(Pixel(8 + 5 + 210 + 5, 8 + 40), pictogram);
  // The rectangle of "rect": its left edge at L+8 from y 10.
  EXPECT_EQ(Pixel(8 + 5 + 525 + 8, 8 + 20), pictogram);
}

TEST_F(MainWindow, InformationPanelHasAFramedPaleYellowField) {
  Run();
  const Bitmap shot = Shot();
  auto Pixel = [&](std::int32_t x, std::int32_t y) { return shot.Pixel(x, y); };
  EXPECT_EQ(Pixel(120, 72), clMaroon);
  EXPECT_EQ(Pixel(744, 571), clMaroon);
  EXPECT_EQ(Pixel(121, 73), 0x00E0FFFFu);
  EXPECT_EQ(Pixel(700, 500), 0x00E0FFFFu);
  EXPECT_EQ(Pixel(745, 300), ColorToRGB(clBtnFace));
  // The texts are 30 pixels high from (20, 20) and (20, 50) of the panel: dark ink lies there.
  int ink = 0;
  for (std::int32_t y = 72 + 20; y < 72 + 80; ++y)
    for (std::int32_t x = 120 + 20; x < 120 + 400; ++x) ink += GetRValue(Pixel(x, y)) < 0x40;
  EXPECT_GT(ink, 500);
}

TEST_F(MainWindow, ClosingTheMainWindowEndsTheProgram) {
  backend.CloseWindow(*Form1);
  ClickAt(*Form1, ToolButton(3));  // never reached
  Run();
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(SelectedTool, 7);
}
