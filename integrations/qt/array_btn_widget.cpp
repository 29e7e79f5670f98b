#include "integrations/qt/array_btn_widget.h"

#include <QAccessible>
#include <QBackingStore>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "integrations/qt/array_btn_accessible.h"
#include "platform/ui/device_scale.h"

namespace kiv {

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {}) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

bool ButtonOf(Qt::MouseButton qt, TMouseButton& button) {
  switch (qt) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
  }
}

std::uint16_t KeyOf(int qt) {
  switch (qt) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kiv::Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kiv::Key::Return;
    case Qt::Key_Escape: return kiv::Key::Escape;
    case Qt::Key_Space: return kiv::Key::Space;
    case Qt::Key_Home: return kiv::Key::Home;
    case Qt::Key_End: return kiv::Key::End;
    case Qt::Key_Left: return kiv::Key::Left;
    case Qt::Key_Up: return kiv::Key::Up;
    case Qt::Key_Right: return kiv::Key::Right;
    case Qt::Key_Down: return kiv::Key::Down;
    default: return 0;
  }
}

// A point of a Qt event in whole logical pixels.
TPoint At(const QPointF& p) {
  return {std::int32_t(std::floor(p.x())), std::int32_t(std::floor(p.y()))};
}

// A device area of the host's pixels as the logical area that covers it.
QRect Logical(const TRect& r, std::int32_t scale) {
  const std::int32_t left = r.Left / scale, top = r.Top / scale;
  const std::int32_t right = (r.Right + scale - 1) / scale, bottom = (r.Bottom + scale - 1) / scale;
  return {left, top, right - left, bottom - top};
}

}  // namespace

ArrayBtnWidget::ArrayBtnWidget(QWidget* parent) : QWidget(parent) {
  control_ = &host_.Insert(std::make_unique<TKivArrayBtn>(host_.Owner()));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  QAccessible::installFactory(ArrayBtnAccessible::Factory);
  // A change made while a Qt event is handled is repainted when the handling ends; one made
  // from elsewhere (the program writing a property) by a call posted to Qt's loop.
  host_.SetOnNeedsPaint([this] {
    if (handling_ > 0) {
      flush_due_ = true;
      return;
    }
    if (std::exchange(flush_posted_, true)) return;
    QMetaObject::invokeMethod(this, &ArrayBtnWidget::Flush, Qt::QueuedConnection);
  });
  host_.SetOnCursor([this](TCursor c) {
    setCursor(c == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
  });
  hinted_ = sizeHint();
}

ArrayBtnWidget::~ArrayBtnWidget() = default;

void ArrayBtnWidget::setKeyboardAccess(bool on) {
  Guarded([&] { control_->SetTabStop(on); });
  setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void ArrayBtnWidget::setErrorHandler(std::function<void(std::exception_ptr)> handler) {
  on_error_ = std::move(handler);
}

QSize ArrayBtnWidget::sizeHint() const {
  return {control_->Left() + control_->Width(), control_->Top() + control_->Height()};
}

std::int32_t ArrayBtnWidget::ScaleFor(qreal device_pixel_ratio) {
  return std::clamp(std::int32_t(std::ceil(device_pixel_ratio - 1e-6)), 1, MaxScale);
}

template <class F> void ArrayBtnWidget::Guarded(F&& call) {
  ++handling_;
  try {
    call();
  } catch (...) {
    Fail(std::current_exception());
  }
  --handling_;
  if (handling_ == 0 && std::exchange(flush_due_, false)) Flush();
  Announce();
}

void ArrayBtnWidget::Fail(std::exception_ptr error) {
  if (on_error_) {
    on_error_(error);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    qCritical("kiv::ArrayBtnWidget: %s", e.what());
  } catch (...) {
    qCritical("kiv::ArrayBtnWidget: an unknown error");
  }
}

void ArrayBtnWidget::SyncSize() {
  const std::int32_t scale = ScaleFor(devicePixelRatioF());
  if (host_.Width() != width() || host_.Height() != height() || host_.Scale() != scale)
    host_.SetSize(width(), height(), scale);
  const Bitmap& pixels = host_.Pixels();
  const void* at = pixels.Height() > 0 ? pixels.Row(0) : nullptr;
  if (image_ && image_pixels_ == at && image_->width() == pixels.Width() &&
      image_->height() == pixels.Height())
    return;
  // Qt's Format_RGB32 is the host's 0x00RRGGBB; Qt ignores the top byte.
  image_.reset();
  image_pixels_ = at;
  if (!at) return;
  image_ =
      std::make_unique<QImage>(reinterpret_cast<const uchar*>(at), pixels.Width(), pixels.Height(),
                               qsizetype(pixels.Stride() * 4), QImage::Format_RGB32);
  image_->setDevicePixelRatio(scale);
}

void ArrayBtnWidget::Flush() {
  flush_posted_ = false;
  // Not Guarded: what a paint handler asks for while this runs is posted, never repainted here
  // again, so a handler that always asks cannot hold Qt's event up.
  try {
    SyncSize();
    const std::int32_t scale = host_.Scale();
    QRegion region;
    for (const TRect& r : host_.Paint()) region += Logical(r, scale);
    if (!region.isEmpty()) update(region);
  } catch (...) {
    Fail(std::current_exception());
  }
  // The grid may have changed its size: the layout asks again.
  const QSize hint = sizeHint();
  if (hint != hinted_) {
    hinted_ = hint;
    updateGeometry();
  }
}

void ArrayBtnWidget::paintEvent(QPaintEvent* event) {
  // An expose may come before the posted repaint: the pixels are brought up to date first.
  Guarded([&] {
    SyncSize();
    if (host_.NeedsPaint()) {
      const std::int32_t scale = host_.Scale();
      for (const TRect& r : host_.Paint()) {
        const QRect area = Logical(r, scale);
        if (!event->region().contains(area)) update(area);
      }
    }
  });
  if (!image_ || CopyToBackingStore(event->region())) return;
  QPainter painter(this);
  // The image is opaque (Format_RGB32): drawn at a point with its own device pixel ratio, Qt
  // copies its rows into the backing store without blending or scaling.
  const int scale = int(image_->devicePixelRatio());
  for (const QRect& r : event->region())
    painter.drawImage(r.topLeft(), *image_,
                      QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale));
}

// Qt paints a widget into its window's backing store, an image in memory, clipped to the paint
// event's region and nothing else, with the widget's offset in the window. Where that is so, the
// rows of the region are copied into it here, which is what drawImage ends in after setting up
// a painter. A grab, a graphics effect, a graphics scene's painter, a mask, another scale or a
// backing store of another kind leave it to QPainter.
bool ArrayBtnWidget::CopyToBackingStore(const QRegion& region) {
  QPoint offset;
  QPaintDevice* device = redirected(&offset);
  QBackingStore* store = backingStore();
  if (!device || !store || device->devType() != QInternal::Image || sharedPainter() ||
      !mask().isEmpty())
    return false;
  if (device != store->paintDevice()) return false;
  QImage& target = *static_cast<QImage*>(device);
  const int scale = host_.Scale();
  if (target.devicePixelRatio() != scale) return false;
  // Both formats hold 0xAARRGGBB: the host's rows made opaque, as QPainter converts them.
  const QImage::Format format = target.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return false;
  const Bitmap& pixels = host_.Pixels();
  const QPoint shift = -offset * scale;
  const QRect within =
      QRect(0, 0, pixels.Width(), pixels.Height()) & target.rect().translated(-shift);
  auto* const bits = reinterpret_cast<std::uint32_t*>(target.bits());
  const auto stride = std::size_t(target.bytesPerLine()) / 4;
  for (const QRect& r : region) {
    const QRect from = QRect(r.topLeft() * scale, r.size() * scale) & within;
    if (from.isEmpty()) continue;
    host_.CopyOpaque(
        {from.left(), from.top(), from.left() + from.width(), from.top() + from.height()},
        bits + std::size_t(from.top() + shift.y()) * stride + std::size_t(from.left() + shift.x()),
        stride, PixelOrder::Rgb);
  }
  return true;
}

void ArrayBtnWidget::resizeEvent(QResizeEvent*) {
  Guarded([&] { SyncSize(); });
}

void ArrayBtnWidget::mouseMoveEvent(QMouseEvent* event) {
  const TPoint p = At(event->position());
  const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
  Guarded([&] { host_.PointerMove(p.X, p.Y, shift); });
}

void ArrayBtnWidget::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return QWidget::mousePressEvent(event);
  const TPoint p = At(event->position());
  const TShiftState shift = ShiftOf(event->modifiers());
  Guarded([&] { host_.PointerPress(button, p.X, p.Y, shift); });
}

void ArrayBtnWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return QWidget::mouseDoubleClickEvent(event);
  const TPoint p = At(event->position());
  const TShiftState shift = ShiftOf(event->modifiers()) | ssDouble;
  Guarded([&] { host_.PointerPress(button, p.X, p.Y, shift); });
}

void ArrayBtnWidget::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return QWidget::mouseReleaseEvent(event);
  const TPoint p = At(event->position());
  const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
  Guarded([&] { host_.PointerRelease(button, p.X, p.Y, shift); });
}

void ArrayBtnWidget::enterEvent(QEnterEvent* event) {
  const TPoint p = At(event->position());
  Guarded([&] { host_.PointerMove(p.X, p.Y, ShiftOf(event->modifiers())); });
}

void ArrayBtnWidget::leaveEvent(QEvent*) {
  // Qt sends the leave of a widget that holds the pointer's grab only after the release.
  Guarded([&] { host_.PointerLeave(); });
}

void ArrayBtnWidget::keyPressEvent(QKeyEvent* event) {
  const std::uint16_t key = KeyOf(event->key());
  bool taken = false;
  if (key) Guarded([&] { taken = host_.KeyPress(key, ShiftOf(event->modifiers())); });
  if (!taken) QWidget::keyPressEvent(event);
}

void ArrayBtnWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  Guarded([&] { host_.SetFocused(true); });
  // Qt announces the widget's own focus after this event; the focused cell must come after it,
  // or a screen reader stops at the grid and never speaks the cell.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (QAccessible::isActive()) ArrayBtnAccessible::AnnounceFocus(*this);
      },
      Qt::QueuedConnection);
}

void ArrayBtnWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  Guarded([&] { host_.SetFocused(false); });
}

void ArrayBtnWidget::ClickCell(std::int32_t cell) {
  QMetaObject::invokeMethod(
      this, [this, cell] { Guarded([&] { host_.ClickCell(*control_, cell); }); },
      Qt::QueuedConnection);
}

void ArrayBtnWidget::Announce() {
  if (!QAccessible::isActive()) return;
  ArrayBtnAccessible::Announce(*this, cell_states_);
}

}  // namespace kiv
