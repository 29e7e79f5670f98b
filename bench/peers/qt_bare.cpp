// The Qt toolkit's own floor for a crossing move of the Qt example (examples/qt_tools): a window
// of the example's size (360 x 200) with a child widget holding the two cells that bench/qt_hover
// sweeps across, at the same places and sizes (56 x 48 at (68, 8) and (128, 8) of the window).
// On a move from one cell to the other it asks Qt to repaint just the two cells, and paints them
// with QPainter alone: the face filled, a one-pixel bevel (shadow all round when up, light top
// and left and dark bottom and right when hovered) and the caption with drawText. Nothing of
// ours is linked. PaintCell is the one function that draws a cell, which the script counts.
//
//   qt_bare            prints "ready" once the first frame was painted

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int CellWidth = 56, CellHeight = 48, Spacing = 4;
const QColor Face(0xC0, 0xC0, 0xC0), Shadow(0x80, 0x80, 0x80), Light(0xFF, 0xFF, 0xFF),
    Dark(0x20, 0x20, 0x20), Ink(0, 0, 0);

class Row : public QWidget {
 public:
  explicit Row(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(2 * CellWidth + Spacing, CellHeight);
    // The captions and where they go are worked out once; a move only paints.
    const QFontMetrics metrics = fontMetrics();
    for (int n = 0; n < 2; ++n)
      caption_at_[n] =
          QPoint(Cell(n).center().x() + 1 - metrics.horizontalAdvance(captions_[n]) / 2,
                 28 + metrics.ascent());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (int n = 0; n < 2; ++n)
      if (event->region().intersects(Cell(n))) PaintCell(painter, n);
    if (!shown_) {
      shown_ = true;
      std::puts("ready");
      std::fflush(stdout);
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override { SetHot(HitTest(event->position().toPoint())); }
  void leaveEvent(QEvent*) override { SetHot(-1); }

 private:
  static QRect Cell(int n) { return {n * (CellWidth + Spacing), 0, CellWidth, CellHeight}; }

  static int HitTest(QPoint p) {
    for (int n = 0; n < 2; ++n)
      if (Cell(n).contains(p)) return n;
    return -1;
  }

  void SetHot(int n) {
    if (n == hot_) return;  // a move within one cell repaints nothing
    if (hot_ >= 0) update(Cell(hot_));
    hot_ = n;
    if (n >= 0) update(Cell(n));
  }

  __attribute__((noinline)) void PaintCell(QPainter& p, int n) {
    const QRect r = Cell(n);
    const bool hot = n == hot_;
    p.fillRect(r, Face);
    const QColor& top_left = hot ? Light : Shadow;
    const QColor& bottom_right = hot ? Dark : Shadow;
    p.fillRect(r.left(), r.top(), r.width(), 1, top_left);
    p.fillRect(r.left(), r.top(), 1, r.height(), top_left);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottom_right);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottom_right);
    p.setPen(Ink);
    p.drawText(caption_at_[n], captions_[n]);
  }

  const QString captions_[2] = {QStringLiteral("Box"), QStringLiteral("Oval")};
  QPoint caption_at_[2];
  int hot_ = -1;
  bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Qt bare");
  window.setFixedSize(360, 200);
  auto* row = new Row(&window);
  row->move(68, 8);
  window.show();
  return app.exec();
}
