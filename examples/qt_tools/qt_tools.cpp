// Drawing tools in a Qt window: a row of tools (three shapes that exclude each other and a
// "Bold" toggle) and a colour palette, each one array-button control inside the Qt window, and a
// preview that Qt draws. A left press on a colour paints the shape in it, a right press the
// background.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <array>
#include <string>

#include "integrations/qt/array_btn_widget.h"

namespace kiv {}
using namespace kiv;

namespace {

// Each value is also the index of its button in the tool grid: Line, Box and Oval share group 1,
// so pressing one releases the other two, and Bold is a toggle alone in group 2.
enum Tool : Byte { Line = 0, Box = 1, Oval = 2, Bold = 3 };
constexpr std::array<const char*, 4> ToolNames{"Line", "Box", "Oval", "Bold"};

struct Swatch {
  const char* name;
  TColor color;  // 0x00BBGGRR
};
// The index of each entry is the index of its cell in the 2 x 4 colour grid, so the paint, name
// and change handlers look it up directly by n.
constexpr std::array<Swatch, 8> Palette{{{"Black", RGB(0, 0, 0)},
                                         {"Red", RGB(0xFF, 0, 0)},
                                         {"Green", RGB(0, 0xA0, 0)},
                                         {"Blue", RGB(0, 0, 0xFF)},
                                         {"Yellow", RGB(0xFF, 0xFF, 0)},
                                         {"Magenta", RGB(0xFF, 0, 0xFF)},
                                         {"Cyan", RGB(0, 0xFF, 0xFF)},
                                         {"White", RGB(0xFF, 0xFF, 0xFF)}}};

// Splits the 0x00BBGGRR value into channels, e.g. RGB(0, 0xA0, 0) becomes QColor(0, 160, 0).
QColor ToQColor(TColor c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// What the tools and the palette chose, drawn by Qt.
class Preview : public QWidget {
 public:
  using QWidget::QWidget;
  // The button handlers in main write these fields and then call update(), so each change is
  // redrawn by paintEvent.
  Tool tool = Line;
  bool bold = false;
  TColor ink = Palette[0].color;
  TColor paper = Palette[7].color;

 protected:
  // With the 100 x 112 geometry set in main, the inset shape is 76 x 88 at (12, 12).
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(paper));
    const QRect shape = rect().adjusted(12, 12, -12, -12);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Bold adds a 6-pixel black outline; without it there is no pen, so the shape is the ink fill
    // only.
    p.setPen(bold ? QPen(Qt::black, 6) : Qt::NoPen);
    p.setBrush(ToQColor(ink));
    switch (tool) {
      case Line:
        // Line is an 8-pixel band drawn with fillRect, which ignores the pen, so Bold has no
        // effect on it.
        p.fillRect(shape.x(), shape.center().y() - 4, shape.width(), 8, ToQColor(ink));
        break;
      case Oval: p.drawEllipse(shape); break;
      default: p.drawRect(shape); break;
    }
  }
};

// A pictogram of each tool above its caption.
void PaintTool(TKivArrayBtn& tools, Byte n, TBtnStatus status) {
  // A hidden button gets no pictogram or caption.
  if (status == stHidden) return;
  TCanvas& c = tools.Canvas();
  const TRect r = tools.GetBtnRect(n);
  const std::int32_t cx = (r.Left + r.Right) / 2;
  c.SetPenColor(clBlack);
  // The Bold pictogram is a plain stroke drawn with a 3-pixel pen.
  c.SetPenWidth(n == Bold ? 3 : 1);
  c.SetBrushStyle(bsClear);
  switch (n) {
    case Line:
      c.MoveTo(cx - 12, r.Top + 22);
      c.LineTo(cx + 12, r.Top + 8);
      break;
    case Box: c.Rectangle(cx - 11, r.Top + 8, cx + 11, r.Top + 24); break;
    case Oval: c.Ellipse(cx - 12, r.Top + 8, cx + 12, r.Top + 24); break;
    case Bold:
      c.MoveTo(cx - 10, r.Top + 16);
      c.LineTo(cx + 10, r.Top + 16);
      break;
  }
  const std::string caption = ToolNames[n];
  c.SetFontColor(clBlack);
  // Subtracting half the text width centres the caption on cx.
  c.TextOut(cx - c.TextWidth(caption) / 2, r.Top + 28, caption);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Qt tools");
  window.setFixedSize(360, 200);

  // The window is the parent, so Qt deletes the widget with it.
  auto* preview = new Preview(&window);
  preview->setGeometry(252, 8, 100, 112);

  auto* tools = new ArrayBtnWidget(&window);
  TKivArrayBtn& t = tools->control();
  t.SetRows(1);
  t.SetColumns(4);
  t.SetBorder(0);
  t.SetBtnSpacing(4);
  t.SetBtnWidth(56);
  t.SetBtnHeight(48);
  for (Byte n = Line; n <= Oval; ++n) t.SetBtnGroup(n, 1);
  t.SetBtnMode(Bold, bmToggle);
  t.SetBtnGroup(Bold, 2);
  // Line starts down, which matches Preview's default tool.
  t.PressBtn(Line);
  t.SetAccessibleName("Tools");
  t.onBtnPaint = [&t](TObject*, Byte n, TBtnStatus s) { PaintTool(t, n, s); };
  t.onBtnName = [](TObject*, Byte n, std::string& name, std::string&) { name = ToolNames[n]; };
  t.onBtnChange = [preview](TObject*, Byte n, TBtnStatus s, TMouseButton) {
    // Bold follows both its press and its release; the shapes act only on stDown, so the release
    // of the previous shape changes nothing.
    if (n == Bold)
      preview->bold = s == stDown;
    else if (s == stDown)
      preview->tool = Tool(n);
    preview->update();
  };
  tools->move(8, 8);
  // The size hint is read only after the grid's rows, columns and button sizes are set.
  tools->resize(tools->sizeHint());
  tools->setKeyboardAccess(true);

  auto* palette = new ArrayBtnWidget(&window);
  TKivArrayBtn& c = palette->control();
  c.SetRows(2);
  c.SetColumns(4);
  c.SetBorder(0);
  c.SetBtnSpacing(4);
  c.SetBtnWidth(26);
  c.SetBtnHeight(26);
  // All eight colours share group 1, so only one cell is down at a time, whichever mouse button
  // pressed it.
  for (Byte n = 0; n < 8; ++n) c.SetBtnGroup(n, 1);
  // Cell 0 is Black, which matches the preview's default ink.
  c.PressBtn(0);
  c.SetAccessibleName("Colours");
  c.onBtnPaint = [&c](TObject*, Byte n, TBtnStatus s) {
    if (s == stHidden) return;
    const TRect r = c.GetBtnRect(n);
    c.Canvas().SetBrushColor(Palette[n].color);
    c.Canvas().FillRect({r.Left + 5, r.Top + 5, r.Right - 5, r.Bottom - 5});
  };
  c.onBtnName = [](TObject*, Byte n, std::string& name, std::string& description) {
    name = Palette[n].name;
    description = "left: shape, right: background";
  };
  c.onBtnChange = [preview](TObject*, Byte n, TBtnStatus s, TMouseButton b) {
    // Only a right press sets the paper; any other button sets the ink.
    if (s != stDown) return;
    (b == mbRight ? preview->paper : preview->ink) = Palette[n].color;
    preview->update();
  };
  // y = 64 puts the palette just below the tool row, which starts at 8 and is 48 pixels tall.
  palette->move(8, 64);
  palette->resize(palette->sizeHint());
  palette->setKeyboardAccess(true);

  window.show();
  return app.exec();
}
