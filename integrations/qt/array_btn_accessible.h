#pragma once
// How Qt's accessibility sees an ArrayBtnWidget: the grid (a tool bar or a panel) with a child
// per cell of its grid, read from the control at every question (role, name from onBtnName,
// states) and the press action. Qt's own bridge announces them to AT-SPI.

#include <QAccessibleWidget>
#include <cstdint>
#include <vector>

namespace kiv {

class ArrayBtnWidget;

class ArrayBtnAccessible : public QAccessibleWidget {
 public:
  explicit ArrayBtnAccessible(ArrayBtnWidget* widget);
  ~ArrayBtnAccessible() override;

  // For QAccessible::installFactory.
  static QAccessibleInterface* Factory(const QString& class_name, QObject* object);
  // Tells Qt's accessibility of cells whose states changed since `seen`, which it updates.
  static void Announce(ArrayBtnWidget& widget, std::vector<std::uint32_t>& seen);
  // Tells Qt's accessibility that the focused cell has the focus, if the widget has it.
  static void AnnounceFocus(ArrayBtnWidget& widget);

  QAccessible::Role role() const override;
  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  ArrayBtnWidget* Widget() const;
  // Cells are made when first asked for and registered with Qt, which gives them their ids;
  // they go with this interface.
  mutable std::vector<QAccessible::Id> cells_;
};

}  // namespace kiv
