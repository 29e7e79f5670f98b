// What the demonstration's paint handlers draw, checked call by call on the recorded canvas: the
// pictograms' exact figures, where the tool captions are centred from their measured size, and
// the information panel's texts. Text is checked by its metrics and where its ink lies.
#include <map>
#include <string>
#include <vector>

#include "tests/demo/demo_fixture.h"
#include "tests/support/test_host.h"

using namespace kiv;

namespace {

// What one call of a button paint handler did.
struct Drawn {
  TBtnStatus status;
  std::vector<std::string> calls;  // every canvas call of the handler, in order
  std::int32_t caption_w = 0;      // the tool caption measured in the font the handler left
  std::int32_t caption_h = 0;
};

// Wraps a control's paint handler and keeps what its last call for each button drew.
class PaintRecorder {
 public:
  PaintRecorder() = default;
  PaintRecorder(const PaintRecorder&) = delete;
  PaintRecorder& operator=(const PaintRecorder&) = delete;
  // The control outlives the recorder: it gets its own handler back and loses the log.
  ~PaintRecorder() {
    if (!control_) return;
    control_->onBtnPaint = inner_;
    control_->Canvas().SetObserver(nullptr);
  }

  void Attach(TKivArrayBtn& control) {
    control_ = &control;
    inner_ = control.onBtnPaint;
    control.Canvas().SetObserver(&log_);
    control.onBtnPaint = [this](TObject* s, Byte n, TBtnStatus st) {
      log_.Clear();
      inner_(s, n, st);
      Drawn d{st, log_.lines};
      if (control_ == Form1->mainbtn && n < ToolCaptions.size()) {
        TCanvas& canvas = control_->Canvas();
        canvas.SetObserver(nullptr);
        d.caption_w = canvas.TextWidth(ToolCaptions[n]);
        d.caption_h = canvas.TextHeight(ToolCaptions[n]);
        canvas.SetObserver(&log_);
      }
      drawn[n] = std::move(d);
    };
  }
  // A full repaint of the control, as the window's repaint does it.
  void Repaint() {
    drawn.clear();
    control_->PaintArea(control_->ClientRect());
  }

  std::map<Byte, Drawn> drawn;

 private:
  TKivArrayBtn* control_ = nullptr;
  TBtnPaintProc inner_;
  CallLog log_;
};

std::vector<std::string> Only(const std::vector<std::string>& lines,
                              std::initializer_list<std::string_view> prefixes) {
  CallLog log;
  log.lines = lines;
  return log.Only(prefixes);
}

bool Dark(TColor rgb) {
  return GetRValue(rgb) < 0x40 && GetGValue(rgb) < 0x40 && GetBValue(rgb) < 0x40;
}

enum class Grid { Tools, Props, Widths };

struct PictogramCase {
  const char* name;
  Grid grid;
  Byte btn_height;  // 0: as stored
  Byte BtnNr;
  std::vector<std::string> calls;  // pen, brush and figure calls of the handler
  friend void PrintTo(const PictogramCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<std::string> kToolPen = {"Pen.Color=00E0E0E0", "Pen.Width=2",
                                           "Brush.Style=bsClear"};

std::vector<std::string> Tool(std::vector<std::string> figure) {
  std::vector<std::string> calls = kToolPen;
  calls.insert(calls.end(), figure.begin(), figure.end());
  return calls;
}

// In the tool row button n has L = 5 + 105 n, T = 5 and B = 45 (46 with BtnHeight 41).
const PictogramCase kPictograms[] = {
    {"Load", Grid::Tools, 0, 0, Tool({})},
    {"Save", Grid::Tools, 0, 1, Tool({})},
    {"Line", Grid::Tools, 0, 2, Tool({"MoveTo(220,40)", "LineTo(310,10)"})},
    {"Circle", Grid::Tools, 0, 3, Tool({"Ellipse(354,9,386,41)"})},
    {"Ellipse", Grid::Tools, 0, 4, Tool({"Ellipse(433,8,517,42)"})},
    {"Rect", Grid::Tools, 0, 5, Tool({"Rectangle(538,10,622,40)"})},
    {"RoundRect", Grid::Tools, 0, 6, Tool({"RoundRect(643,10,727,40,10,10)"})},
    {"LineOddHeight", Grid::Tools, 41, 2, Tool({"MoveTo(220,41)", "LineTo(310,10)"})},
    // The radius stays 16 with an odd height: (41 - 8) div 2, and the centre stays at y 25.
    {"CircleOddHeight", Grid::Tools, 41, 3, Tool({"Ellipse(354,9,386,41)"})},
    {"EllipseOddHeight", Grid::Tools, 41, 4, Tool({"Ellipse(433,8,517,43)"})},
    {"RectOddHeight", Grid::Tools, 41, 5, Tool({"Rectangle(538,10,622,41)"})},
    {"RoundRectOddHeight", Grid::Tools, 41, 6, Tool({"RoundRect(643,10,727,41,10,10)"})},
    {"PenWidthCell",
     Grid::Props,
     0,
     0,
     {"Pen.Color=00000000", "Pen.Width=1", "MoveTo(10,15)", "LineTo(60,15)", "Pen.Width=2",
      "MoveTo(10,25)", "LineTo(60,25)", "Pen.Width=3", "MoveTo(10,35)", "LineTo(60,35)"}},
    {"ColourCell",
     Grid::Props,
     0,
     1,
     {"Pen.Color=00000000", "Pen.Width=1", "Pen.Color=00000000", "Brush.Color=000000FF",
      "Rectangle(11,58,26,82)", "Brush.Color=0000FF00", "Rectangle(28,58,43,82)",
      "Brush.Color=00FF0000", "Rectangle(45,58,60,82)"}},
    {"WidthRow0",
     Grid::Widths,
     0,
     0,
     {"Pen.Width=1", "Pen.Color=00000000", "MoveTo(10,20)", "LineTo(45,20)"}},
    {"WidthRow3",
     Grid::Widths,
     0,
     3,
     {"Pen.Width=4", "Pen.Color=00000000", "MoveTo(10,125)", "LineTo(45,125)"}},
    {"WidthRow5",
     Grid::Widths,
     0,
     5,
     {"Pen.Width=6", "Pen.Color=00000000", "MoveTo(10,195)", "LineTo(45,195)"}},
};

}  // namespace

class Pictogram : public DemoTest, public ::testing::WithParamInterface<PictogramCase> {};

TEST_P(Pictogram, DrawsItsFigureAtExactlyTheseBounds) {
  const PictogramCase& c = GetParam();
  TKivArrayBtn* grids[] = {Form1->mainbtn, Form1->propbtn, penwidthform->penwidthBtn};
  TKivArrayBtn& grid = *grids[int(c.grid)];
  if (c.btn_height) grid.SetBtnHeight(c.btn_height);
  PaintRecorder recorder;
  recorder.Attach(grid);
  recorder.Repaint();
  ASSERT_TRUE(recorder.drawn.count(c.BtnNr));
  EXPECT_EQ(Only(recorder.drawn[c.BtnNr].calls,
                 {"Pen.", "Brush.", "MoveTo", "LineTo", "Ellipse", "Rectangle", "RoundRect"}),
            c.calls);
}

INSTANTIATE_TEST_SUITE_P(Handlers, Pictogram, ::testing::ValuesIn(kPictograms),
                         [](const ::testing::TestParamInfo<PictogramCase>& p) {
                           return std::string(p.param.name);
                         });

namespace {

struct CaptionLayout {
  const char* name;
  Byte btn_height;  // 0: as stored
  // Or the button's size relative to the caption of "roundrect" (button 6), which then starts
  // `offset` pixels from the button's left and top.
  int vs_caption;  // 0: not relative
  int offset;
  friend void PrintTo(const CaptionLayout& c, std::ostream* os) { *os << c.name; }
};

const CaptionLayout kCaptionLayouts[] = {
    {"Stored", 0, 0, 0},
    {"OddHeight", 41, 0, 0},
    // Differences of -3 truncate toward zero: the caption starts 1 pixel before the button.
    {"ThreePixelsSmallerThanTheCaption", 0, -3, -1},
};

}  // namespace

class CaptionPlacement : public DemoTest, public ::testing::WithParamInterface<CaptionLayout> {};

TEST_P(CaptionPlacement, IsCentredFromTextWidthAndTextHeight) {
  const CaptionLayout& c = GetParam();
  TKivArrayBtn& tools = *Form1->mainbtn;
  PaintRecorder recorder;
  recorder.Attach(tools);
  if (c.btn_height) tools.SetBtnHeight(c.btn_height);
  if (c.vs_caption) {
    recorder.Repaint();
    const Drawn& roundrect = recorder.drawn.at(6);
    tools.SetBtnWidth(Byte(roundrect.caption_w + c.vs_caption));
    tools.SetBtnHeight(Byte(roundrect.caption_h + c.vs_caption));
  }
  tools.PressBtn(4);  // one bold caption among regular ones
  recorder.Repaint();
  ASSERT_EQ(recorder.drawn.size(), 7u);
  // The captions keep the face that the control's canvas had before the control took the
  // window's "Arial".
  EXPECT_EQ(tools.Canvas().Font().Name(), "MS Sans Serif");
  for (const auto& [n, d] : recorder.drawn) {
    SCOPED_TRACE("button " + std::to_string(n));
    EXPECT_EQ(d.status, n == 4 ? stDown : stFlat);
    const std::string caption(ToolCaptions[n]);
    const TRect r = tools.GetBtnRect(n);
    const std::int32_t x = r.Left + (std::int32_t(tools.BtnWidth()) - d.caption_w) / 2;
    const std::int32_t y = r.Top + (std::int32_t(tools.BtnHeight()) - d.caption_h) / 2;
    // Width first, then height, then the text, in the caption's own font.
    EXPECT_EQ(
        Only(d.calls, {"Font.", "TextWidth", "TextHeight", "TextOut"}),
        (std::vector<std::string>{
            "Font.Height=20", n == 4 ? "Font.Style=1" : "Font.Style=0", "Font.Color=00000000",
            "TextWidth(\"" + caption + "\")", "TextHeight(\"" + caption + "\")",
            "TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"" + caption + "\")"}));
    if (c.vs_caption && n == 6) {
      EXPECT_EQ(x, r.Left + c.offset);
      EXPECT_EQ(y, r.Top + c.offset);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaptionPlacement, ::testing::ValuesIn(kCaptionLayouts),
                         [](const ::testing::TestParamInfo<CaptionLayout>& p) {
                           return std::string(p.param.name);
                         });

class Captions : public DemoTest {};

TEST_F(Captions, InkLiesInsideTheMeasuredCell) {
  PaintRecorder recorder;
  recorder.Attach(*Form1->mainbtn);
  Run();
  const Bitmap shot = backend.WindowImage(*Form1);
  const TKivArrayBtn& tools = *Form1->mainbtn;
  for (Byte n = 0; n < 7; ++n) {
    const Drawn& d = recorder.drawn.at(n);
    const TRect r = tools.GetBtnRect(n);
    const std::int32_t x = r.Left + (std::int32_t(tools.BtnWidth()) - d.caption_w) / 2;
    const std::int32_t y = r.Top + (std::int32_t(tools.BtnHeight()) - d.caption_h) / 2;
    int inside = 0, outside = 0;
    // The face inside the bevel: only the caption is dark there.
    for (std::int32_t py = r.Top + 3; py < r.Bottom - 2; ++py)
      for (std::int32_t px = r.Left + 3; px < r.Right - 2; ++px) {
        if (!Dark(shot.Pixel(tools.Left() + px, tools.Top() + py))) continue;
        const bool in = px >= x && px < x + d.caption_w && py >= y && py < y + d.caption_h;
        (in ? inside : outside)++;
      }
    EXPECT_GT(inside, 20) << "button " << int(n);
    EXPECT_EQ(outside, 0) << "button " << int(n);
  }
}

class InformationPanel : public DemoTest {};

TEST_F(InformationPanel, TextsSitAtTheirPlacesThirtyPixelsHigh) {
  CallLog log;
  TPaintBox& panel = *Form1->PaintBox1;
  panel.Canvas().SetObserver(&log);
  Run();
  log.Clear();
  backend.Expose(*Form1);
  Run();
  const std::string first = "this project does nothing";
  const std::string second = "it only demonstrates the arraybutton component";
  EXPECT_EQ(log.Only({"Rectangle", "Font.Height", "TextOut"}),
            (std::vector<std::string>{"Rectangle(0,0,625,500)", "Font.Height=30",
                                      "TextOut(20,20,\"" + first + "\")",
                                      "TextOut(20,50,\"" + second + "\")"}));
  panel.Canvas().SetObserver(nullptr);
  EXPECT_EQ(panel.Canvas().Font().Name(), "Arial");  // the window's face, through the paint box
  EXPECT_EQ(panel.Width(), 625);
  EXPECT_EQ(panel.Height(), 500);

  // Each text's ink lies in its own cell, 30 pixels high: rows 20 to 49, then 50 to 79.
  const std::int32_t h = panel.Canvas().TextHeight(first);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(panel.Canvas().TextHeight(second), 30);
  const std::int32_t w1 = panel.Canvas().TextWidth(first);
  const std::int32_t w2 = panel.Canvas().TextWidth(second);
  const Bitmap shot = backend.WindowImage(*Form1);
  int ink1 = 0, ink2 = 0, stray = 0;
  for (std::int32_t y = 1; y < panel.Height() - 1; ++y)
    for (std::int32_t x = 1; x < panel.Width() - 1; ++x) {
      if (!Dark(shot.Pixel(panel.Left() + x, panel.Top() + y))) continue;
      if (x >= 20 && x < 20 + w1 && y >= 20 && y < 20 + h)
        ++ink1;
      else if (x >= 20 && x < 20 + w2 && y >= 50 && y < 50 + h)
        ++ink2;
      else
        ++stray;
    }
  EXPECT_GT(ink1, 200);
  EXPECT_GT(ink2, 300);
  EXPECT_EQ(stray, 0);
}
