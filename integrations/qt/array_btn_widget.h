#pragma once
// kiv::ArrayBtnWidget: one TKivArrayBtn as a Qt widget. control() is the control itself, so every
// property and event of the control works as documented; the widget only carries Qt's events to
// it and its pixels to the screen (through an EmbedHost). Qt's own accessibility sees the grid
// and a child per cell, once the widget's accessibility factory is installed, which the first
// widget does.

#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

#include "control/kivArrayBtn.h"
#include "platform/ui/embed_host.h"

class QImage;

namespace kiv {

class ArrayBtnWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ArrayBtnWidget(QWidget* parent = nullptr);
  ~ArrayBtnWidget() override;

  TKivArrayBtn& control() { return *control_; }
  const TKivArrayBtn& control() const { return *control_; }
  EmbedHost& host() { return host_; }

  // Keyboard access: the control's TabStop and the widget's Qt::StrongFocus together.
  void setKeyboardAccess(bool on);

  // Qt's event delivery must not be unwound by an exception: an error that a handler of the
  // control throws ends the Qt event that raised it and comes here. Without a handler of the
  // program's own, it is written with qCritical.
  void setErrorHandler(std::function<void(std::exception_ptr)> handler);

  // The control's own size, which follows its grid.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The device pixels per logical pixel that the host draws at: devicePixelRatio rounded up to a
  // whole number from 1 to 3 (Qt scales the image down at fractional ratios).
  static std::int32_t ScaleFor(qreal device_pixel_ratio);

  // An assistive technology's press of a cell (a left press and release at its middle): queued
  // to Qt's loop, since a handler may run a modal window.
  void ClickCell(std::int32_t cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class ArrayBtnAccessible;

  // Runs a call of the host; an error goes to the error handler.
  template <class F> void Guarded(F&& call);
  void Fail(std::exception_ptr error);
  // Repaints what changed and asks Qt to show those areas; called from Qt's loop.
  void Flush();
  // Gives the host the widget's size and scale when either changed.
  void SyncSize();
  // Copies the region's pixels straight into the window's backing store, when Qt paints there;
  // false when QPainter has to.
  bool CopyToBackingStore(const QRegion& region);
  void Announce();  // accessibility events for cells whose state changed

  EmbedHost host_;
  TKivArrayBtn* control_;
  std::unique_ptr<QImage> image_;  // the host's pixels, wrapped
  const void* image_pixels_ = nullptr;
  bool flush_posted_ = false;
  int handling_ = 0;        // Qt events being handled, nested
  bool flush_due_ = false;  // the host asked for a repaint while one was handled
  QSize hinted_;
  std::function<void(std::exception_ptr)> on_error_;
  std::vector<std::uint32_t> cell_states_;  // as accessibility last saw them
};

}  // namespace kiv
