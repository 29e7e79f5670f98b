// kiv::ArrayBtnWidget under Qt's offscreen platform, driven by QTest's mouse and key events as a
// user's would come: the control's state and events, the cursor, the areas Qt is asked to paint,
// the pixels Qt shows, and what Qt's accessibility reads. Run once at scale 1 and once with
// QT_SCALE_FACTOR=2 (KIV_EXPECT_SCALE says which).
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBackingStore>
#include <QHBoxLayout>
#include <QImage>
#include <QPaintEvent>
#include <QtTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "integrations/qt/array_btn_widget.h"

namespace kiv {}
using namespace kiv;

namespace {

// Records the areas of the paint events that reach a widget.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
  QRegion Take() { return std::exchange(painted, {}); }
  QRegion painted;
};

}  // namespace

class QtIntegrationTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ArrayBtnWidget> w;
  PaintWatch watch;
  QStringList log;

  QPoint Middle(Byte n) const {
    const TRect r = w->control().GetBtnRect(n);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  QRect BtnRect(Byte n) const {
    const TRect r = w->control().GetBtnRect(n);
    return {r.Left, r.Top, r.Width(), r.Height()};
  }
  // What Qt shows at a logical point: the widget grabbed at its device pixel ratio.
  QRgb Shown(QPoint p) const {
    const QImage image = w->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    return image.pixel(int(p.x() * dpr), int(p.y() * dpr)) & 0xFFFFFF;
  }
  static QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; }
  // Lets the posted repaint and Qt's paint events run.
  void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

 private slots:
  void init() {
    w = std::make_unique<ArrayBtnWidget>();
    log.clear();
    w->control().onBtnChange = [this](TObject*, Byte n, TBtnStatus s, TMouseButton b) {
      log << QString("%1 %2 %3").arg(n).arg(int(s)).arg(int(b));
    };
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Qt drops a move to where the pointer already is: each case starts from the border.
    QTest::mouseMove(w.get(), QPoint(1, 1));
    Settle();
    w->installEventFilter(&watch);
    watch.Take();
  }
  void cleanup() { w.reset(); }

  void scaleFollowsTheDevicePixelRatio() {
    const int expected = qEnvironmentVariableIntValue("KIV_EXPECT_SCALE");
    QCOMPARE(w->host().Scale(), expected ? expected : 1);
    QCOMPARE(w->host().Pixels().Width(), w->width() * w->host().Scale());
    QCOMPARE(ArrayBtnWidget::ScaleFor(1.0), 1);
    QCOMPARE(ArrayBtnWidget::ScaleFor(1.25), 2);
    QCOMPARE(ArrayBtnWidget::ScaleFor(2.0), 2);
    QCOMPARE(ArrayBtnWidget::ScaleFor(5.0), 3);
  }

  void sizeHintFollowsTheGrid() {
    QCOMPARE(w->sizeHint(), QSize(w->control().Width(), w->control().Height()));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ArrayBtnWidget;
    layout->addWidget(grid);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    grid->control().SetColumns(5);
    Settle();
    QCOMPARE(grid->sizeHint().width(), grid->control().Width());
    QTRY_COMPARE(grid->width(), grid->control().Width());
  }

  // A table of pointer steps: after each, the hot button, statuses 0 and 1, and the cursor.
  void pointer_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hover") << "move 0"
                           << "hot 0 st 1 1 hand";
    QTest::newRow("latch") << "move 0,press 0,release 0"
                           << "hot 0 st 2 1 hand";
    QTest::newRow("group") << "move 0,press 0,release 0,move 1,press 1,release 1"
                           << "hot 1 st 1 2 hand";
    QTest::newRow("right button") << "move 1,rpress 1,rrelease 1"
                                  << "hot 1 st 1 2 hand";
    QTest::newRow("leave") << "move 0,leave"
                           << "hot 48 st 1 1 arrow";
    QTest::newRow("capture outside") << "move 0,press 0,move out,release out"
                                     << "hot 48 st 2 1 arrow";
  }
  void pointer() {
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    for (const QString& step : steps.split(',')) {
      const QStringList p = step.split(' ');
      const bool out = p.size() > 1 && p[1] == "out";
      const QPoint at = out            ? QPoint(w->width() + 20, w->height() + 20)
                        : p.size() > 1 ? Middle(Byte(p[1].toInt()))
                                       : QPoint();
      if (p[0] == "move") QTest::mouseMove(w.get(), at);
      if (p[0] == "press") QTest::mousePress(w.get(), Qt::LeftButton, {}, at);
      if (p[0] == "release") QTest::mouseRelease(w.get(), Qt::LeftButton, {}, at);
      if (p[0] == "rpress") QTest::mousePress(w.get(), Qt::RightButton, {}, at);
      if (p[0] == "rrelease") QTest::mouseRelease(w.get(), Qt::RightButton, {}, at);
      if (p[0] == "leave") {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.get(), &leave);
      }
    }
    const TKivArrayBtn& c = w->control();
    const QString state =
        QString("hot %1 st %2 %3 %4")
            .arg(c.HotBtn())
            .arg(int(c.GetBtnStatus(0)))
            .arg(int(c.GetBtnStatus(1)))
            .arg(w->cursor().shape() == Qt::PointingHandCursor ? "hand" : "arrow");
    QCOMPARE(state, expected);
  }

  void onlyTheChangedAreasArePainted() {
    QTest::mouseMove(w.get(), Middle(0));
    QTRY_COMPARE(watch.painted, QRegion(BtnRect(0)));
    QCOMPARE(Shown(Middle(0)), Rgb(w->control().Colors().Face));  // grabbing paints it all
    watch.Take();
    QTest::mouseMove(w.get(), Middle(3));
    QTRY_COMPARE(watch.painted, QRegion(BtnRect(0)) + BtnRect(3));
    watch.Take();
    QTest::mousePress(w.get(), Qt::LeftButton, {}, Middle(3));
    QTRY_COMPARE(watch.painted, QRegion(BtnRect(3)));
    watch.Take();
    QCOMPARE(Shown(Middle(3)), Rgb(w->control().Colors().DownFace));
    QTest::mouseRelease(w.get(), Qt::LeftButton, {}, Middle(3));
  }

  // Qt paints into the window's backing store, where the widget copies its pixels itself; what
  // the backing store then holds must be what QPainter draws when the same window is grabbed:
  // the grid at its offset in the window, and a sibling above it left whole. Qt's offscreen
  // platform keeps Format_RGB32, its xcb platform premultiplied ARGB, into which the pixels are
  // made opaque (KIV_EXPECT_ARGB says which is expected).
  void theBackingStoreHoldsWhatQPainterDraws() {
    const QImage::Format format = qEnvironmentVariableIsSet("KIV_EXPECT_ARGB")
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    w->hide();  // the pointer goes to the window on top where it is
    QWidget window;
    window.resize(300, 120);
    auto* grid = new ArrayBtnWidget(&window);
    grid->move(13, 7);
    grid->resize(grid->sizeHint());
    auto* above = new QWidget(&window);
    above->setAutoFillBackground(true);
    above->setPalette(QPalette(Qt::red));
    above->setGeometry(BtnRect(1).adjusted(13 + 20, 7 + 10, 13 + 20, 7 + 10));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&window, QPoint(1, 1));
    for (const Byte n : {Byte(1), Byte(0), Byte(1)}) {
      QTest::mouseMove(grid, Middle(n) - QPoint(10, 10));
      QTRY_COMPARE(grid->control().HotBtn(), n);
    }
    Settle();
    QBackingStore* store = window.backingStore();
    QVERIFY(store);
    QPaintDevice* device = store->paintDevice();
    QCOMPARE(device->devType(), int(QInternal::Image));
    const QImage& held = *static_cast<QImage*>(device);
    QCOMPARE(held.format(), format);
    const QImage drawn = window.grab().toImage().convertToFormat(format);
    QCOMPARE(held.copy(QRect(QPoint(), drawn.size())), drawn);
  }

  void keysPressTheFocusedCell() {
    QTest::keyClick(w.get(), Qt::Key_Space);
    QCOMPARE(log, QStringList{});
    w->setKeyboardAccess(true);
    w->setFocus();
    QTRY_VERIFY(w->control().Focused());
    QTest::keyClick(w.get(), Qt::Key_Right);
    QTest::keyClick(w.get(), Qt::Key_Space);
    QCOMPARE(log, QStringList{"1 2 0"});
    w->clearFocus();
    QTRY_VERIFY(!w->control().Focused());
  }

  void aThrowingHandlerIsReportedAndTheWidgetGoesOn() {
    QStringList errors;
    w->setErrorHandler([&](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        errors << x.what();
      }
    });
    w->control().onBtnChange = [](TObject*, Byte, TBtnStatus, TMouseButton) {
      throw std::runtime_error("handler failed");
    };
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, Middle(2));
    QCOMPARE(errors, QStringList{"handler failed"});
    QVERIFY(!w->host().Captured());
    QCOMPARE(w->control().GetBtnStatus(2), stDown);
    w->control().onBtnChange = nullptr;
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, Middle(1));
    QCOMPARE(w->control().GetBtnStatus(1), stDown);
  }

  void accessibilitySeesTheCells() {
    w->control().onBtnName = [](TObject*, Byte n, std::string& name, std::string& description) {
      name = "tool " + std::to_string(n);
      description = "stands for " + std::to_string(n);
    };
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.get());
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::Pane);
    QCOMPARE(grid->childCount(), 4);
    QAccessibleInterface* cell = grid->child(2);
    QVERIFY(cell);
    // Qt's bridge has no toggle button: a latching cell is a radio button, a toggling one a
    // check box, so that screen readers speak their checked state.
    const std::pair<TBtnMode, QAccessible::Role> roles[] = {{bmPush, QAccessible::Button},
                                                            {bmToggle, QAccessible::CheckBox},
                                                            {bmLatch, QAccessible::RadioButton}};
    for (const auto& [mode, role] : roles) {
      w->control().SetBtnMode(2, mode);
      QCOMPARE(cell->role(), role);
    }
    QCOMPARE(cell->text(QAccessible::Name), QString("tool 2"));
    QCOMPARE(cell->text(QAccessible::Description), QString("stands for 2"));
    QCOMPARE(cell->parent(), grid);
    QCOMPARE(grid->indexOfChild(cell), 2);
    QVERIFY(cell->state().checkable);
    QVERIFY(!cell->state().checked);
    QCOMPARE(cell->rect().topLeft(), w->mapToGlobal(BtnRect(2).topLeft()));
    QCOMPARE(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    QAccessibleActionInterface* action = cell->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(log, QStringList{});  // queued to the loop
    QTRY_COMPARE(log, QStringList{"2 2 0"});
    QVERIFY(cell->state().checked);
    // A new grid: cells beyond it are gone, and the grid reads as a tool bar when one row.
    w->control().SetRows(1);
    QCOMPARE(grid->childCount(), 2);
    QVERIFY(!cell->isValid());
    QCOMPARE(grid->role(), QAccessible::ToolBar);
  }

  // Last: after QTest's double click, Qt routes the next moves as if the button were still held.
  void eventsCarryButtonAndDoubleClick() {
    w->control().SetBtnMode(0, bmToggle);
    QTest::mouseMove(w.get(), Middle(0));
    QTest::mouseClick(w.get(), Qt::RightButton, {}, Middle(0));
    QTest::mouseClick(w.get(), Qt::LeftButton, {}, Middle(0));
    QTest::mouseDClick(w.get(), Qt::LeftButton, {}, Middle(0));
    // Right press: down. Left press and release: up on the release. The double click's second
    // press comes as a press: down again.
    QCOMPARE(log, (QStringList{"0 2 1", "0 1 0", "0 2 0"}));
  }
};

QTEST_MAIN(QtIntegrationTest)
#include "qt_test.moc"
