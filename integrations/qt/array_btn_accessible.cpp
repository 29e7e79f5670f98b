/*
 * Exposes an ArrayBtnWidget's control to Qt's accessibility. ArrayBtnAccessible is the grid, made
 * by Factory; its child() creates one CellAccessible per cell index on first request, registers it
 * with Qt and keeps the id in cells_ until the grid interface is destroyed. Cells hold no state
 * but their index: name, description, states and rectangle are read from the control at every
 * query. Announce and AnnounceFocus are called by the widget after it handles events, and turn
 * changes of the per-cell states into Qt accessibility events.
 */
#include "integrations/qt/array_btn_accessible.h"

#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWindow>

#include "integrations/qt/array_btn_widget.h"

namespace kiv {

namespace {

// DescribeCell fills a cell that starts default-constructed, so fields it leaves alone keep their
// defaults.
AccessibleCell Describe(const TKivArrayBtn& control, int index) {
  AccessibleCell cell;
  control.DescribeCell(index, cell);
  return cell;
}

// One cell. It holds the widget weakly: a cell of a widget that is gone, or of a grid that has
// shrunk below it, is no longer valid.
class CellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  CellAccessible(ArrayBtnWidget* widget, QAccessibleInterface* parent, int index)
      : widget_(widget), parent_(parent), index_(index) {}

  // cells_ never shrinks, so a cell made for index 5 stays registered after the grid drops to 4
  // cells and answers as invalid from then on.
  bool isValid() const override {
    return widget_ && index_ < widget_->control().AccessibleCellCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return parent_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const AccessibleCell cell = Describe(widget_->control(), index_);
    if (t == QAccessible::Name) return QString::fromStdString(cell.name);
    if (t == QAccessible::Description) return QString::fromStdString(cell.description);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  // CellRect's rectangle is treated as widget coordinates and moved to screen coordinates; its
  // size is kept as is.
  QRect rect() const override {
    if (!isValid()) return {};
    const TRect r = EmbedHost::CellRect(widget_->control(), index_);
    return {widget_->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height())};
  }
  // Qt's bridge knows no toggle button: a latching cell is a radio button and a toggling one a
  // check box, as Qt gives its own checkable buttons, so that screen readers speak the change
  // of their checked state.
  QAccessible::Role role() const override {
    if (!isValid()) return QAccessible::Button;
    switch (widget_->control().GetBtnMode(Byte(index_))) {
      case bmLatch: return QAccessible::RadioButton;
      case bmToggle: return QAccessible::CheckBox;
      default: return QAccessible::Button;
    }
  }
  // The cell counts as disabled or invisible when either the control or the widget is.
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const TKivArrayBtn& control = widget_->control();
    const AccessibleCell cell = Describe(control, index_);
    s.pressed = (cell.states & asPressed) != 0;
    s.checked = (cell.states & asChecked) != 0;
    s.checkable = (cell.states & asCheckable) != 0;
    s.focusable = control.TabStop();
    s.focused = control.Focused() && control.AccessibleFocusCell() == index_;
    s.disabled = !control.Enabled() || !widget_->isEnabled();
    s.invisible = !control.Visible() || !widget_->isVisible();
    return s;
  }
  // Only the action interface is offered; any other interface type yields null.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
  }

  QStringList actionNames() const override {
    return isValid() ? QStringList{pressAction()} : QStringList{};
  }
  // The press is queued by ClickCell, so it runs later from Qt's loop, not inside this call.
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) widget_->ClickCell(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<ArrayBtnWidget> widget_;
  QAccessibleInterface* parent_;
  int index_;
};

}  // namespace

ArrayBtnAccessible::ArrayBtnAccessible(ArrayBtnWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Pane) {}

// Registered cells belong to Qt's registry; deleting them by id frees them along with the grid.
ArrayBtnAccessible::~ArrayBtnAccessible() {
  for (QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
}

// The isWidgetType check guards the static_cast to ArrayBtnWidget.
QAccessibleInterface* ArrayBtnAccessible::Factory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(ArrayBtnWidget::staticMetaObject.className()) &&
      object->isWidgetType())
    return new ArrayBtnAccessible(static_cast<ArrayBtnWidget*>(object));
  return nullptr;
}

ArrayBtnWidget* ArrayBtnAccessible::Widget() const {
  return static_cast<ArrayBtnWidget*>(widget());
}

// arToolBar maps to a tool bar; every other role of the control maps to a pane.
QAccessible::Role ArrayBtnAccessible::role() const {
  return Widget()->control().AccessibleRole() == arToolBar ? QAccessible::ToolBar
                                                           : QAccessible::Pane;
}

// An empty AccessibleName falls back to Qt's own text for the widget, such as its accessibleName
// property.
QString ArrayBtnAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) {
    const std::string name = Widget()->control().AccessibleName();
    if (!name.empty()) return QString::fromStdString(name);
  }
  return QAccessibleWidget::text(t);
}

int ArrayBtnAccessible::childCount() const { return Widget()->control().AccessibleCellCount(); }

// Cells are created in index order from cells_.size() up to `index`, so the id at position i is
// always cell i; asking for child 3 first creates cells 0 to 3.
QAccessibleInterface* ArrayBtnAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  while (int(cells_.size()) <= index) {
    auto* cell =
        new CellAccessible(Widget(), const_cast<ArrayBtnAccessible*>(this), int(cells_.size()));
    cells_.push_back(QAccessible::registerAccessibleInterface(cell));
  }
  return QAccessible::accessibleInterface(cells_[std::size_t(index)]);
}

// A cell whose index is at or beyond the current count is no longer a child and gets -1.
int ArrayBtnAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (QAccessible::accessibleInterface(cells_[i]) == child)
      return int(i) < childCount() ? int(i) : -1;
  return -1;
}

QAccessibleInterface* ArrayBtnAccessible::childAt(int x, int y) const {
  const QPoint local = Widget()->mapFromGlobal(QPoint(x, y));
  const TKivArrayBtn& control = Widget()->control();
  // HitTest takes coordinates relative to the control, so its Left and Top are subtracted from the
  // widget point.
  const Byte n = control.HitTest(local.x() - control.Left(), local.y() - control.Top());
  return n == NoBtn ? nullptr : child(n);
}

// The focused bit is added here because DescribeCell does not report which cell has the control's
// focus.
void ArrayBtnAccessible::Announce(ArrayBtnWidget& widget, std::vector<std::uint32_t>& seen) {
  const TKivArrayBtn& control = widget.control();
  const int count = control.AccessibleCellCount();
  std::vector<std::uint32_t> now(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    now[std::size_t(i)] = Describe(control, i).states;
    if (control.Focused() && control.AccessibleFocusCell() == i) now[std::size_t(i)] |= asFocused;
  }
  if (now == seen) return;
  // A change in cell count, including the first call when `seen` is empty, gives only a reorder
  // event; per-cell changes are compared again from the next call.
  if (now.size() != seen.size()) {
    QAccessibleEvent reorder(&widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  } else if (QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&widget)) {
    for (int i = 0; i < count; ++i) {
      // XOR keeps only the bits that moved: a cell seen pressed and now checked yields both bits,
      // and the event flags both pressed and checked.
      const std::uint32_t changed = now[std::size_t(i)] ^ seen[std::size_t(i)];
      if (!changed) continue;
      QAccessible::State s;
      s.pressed = (changed & asPressed) != 0;
      s.checked = (changed & asChecked) != 0;
      s.focused = (changed & asFocused) != 0;
      QAccessibleStateChangeEvent event(grid->child(i), s);
      QAccessible::updateAccessibility(&event);
      // A focus event follows only when the cell gained focus, not when it lost it.
      if (s.focused && (now[std::size_t(i)] & asFocused)) {
        QAccessibleEvent focus(grid->child(i), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
      }
    }
  }
  seen = std::move(now);
}

void ArrayBtnAccessible::AnnounceFocus(ArrayBtnWidget& widget) {
  const int cell = widget.control().AccessibleFocusCell();
  // A negative focus cell means there is none, so nothing is announced.
  if (!widget.hasFocus() || cell < 0) return;
  if (QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&widget)) {
    QAccessibleEvent focus(grid->child(cell), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

}  // namespace kiv
