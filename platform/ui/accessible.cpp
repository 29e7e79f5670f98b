#include "platform/ui/accessible.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace kiv {

namespace {

std::int32_t IndexOf(const auto& list, const auto* item) {
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
  return it == list.end() ? -1 : std::int32_t(it - list.begin());
}

TRect Offset(TRect r, std::int32_t dx, std::int32_t dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TAccStates Presence(bool enabled, bool visible, bool showing) {
  return (enabled ? asEnabled | asSensitive : 0) | (visible ? asVisible : 0) |
         (showing ? asShowing : 0);
}

}  // namespace

bool AccessibleTree::Exists(const AccessibleRef& ref) const {
  if (!ref.form) return !ref.control && ref.cell < 0;
  if (IndexOf(app_.Forms(), ref.form) < 0) return false;
  if (!ref.control) return ref.cell < 0;
  if (IndexOf(ref.form->Controls(), ref.control) < 0) return false;
  return ref.cell < ref.control->AccessibleCellCount();
}

// A window is sensitive while it takes input; its controls and cells are sensitive while both
// they and the window are, and showing while both are visible.
AccessibleInfo AccessibleTree::Describe(const AccessibleRef& ref) const {
  AccessibleInfo info;
  if (!Exists(ref)) {
    info.states = asDefunct;
    return info;
  }
  if (!ref.form) {
    info.role = arApplication;
    info.name = app_.Title();
    if (info.name.empty() && app_.MainForm()) info.name = app_.MainForm()->Caption();
    return info;
  }
  const TForm& form = *ref.form;
  const TRect client{form.Left(), form.Top(), form.Left() + form.ClientWidth(),
                     form.Top() + form.ClientHeight()};
  if (!ref.control) {
    // A dialog from the moment its modal showing starts (before the window shows) to its end.
    info.role = form.Modal() || app_.ActiveModal() == &form ? arDialog : arFrame;
    info.name = form.Caption();
    info.states = Presence(form.Enabled(), form.Visible(), form.Visible()) |
                  (form.Active() ? asActive : 0) | (form.Modal() ? asModal : 0);
    info.extents = client;
    return info;
  }
  const TControl& control = *ref.control;
  const TAccStates presence = Presence(form.Enabled() && control.Enabled(), control.Visible(),
                                       form.Visible() && control.Visible());
  const TRect bounds = Offset(control.BoundsRect(), client.Left, client.Top);
  if (ref.cell < 0) {
    info.role = control.AccessibleRole();
    info.name = control.AccessibleName();
    info.description = control.AccessibleDescription();
    info.states = presence;
    // A control made of cells is never focused itself: its focused cell is.
    if (control.CanFocus() && control.AccessibleCellCount() == 0) {
      info.states |= asFocusable;
      if (form.Visible() && form.Enabled() && form.FocusedControl() == &control)
        info.states |= asFocused;
    }
    info.extents = bounds;
    return info;
  }
  AccessibleCell cell;
  control.DescribeCell(ref.cell, cell);
  info.role = cell.role;
  info.name = std::move(cell.name);
  info.description = std::move(cell.description);
  info.states = presence | cell.states;
  // A cell has the keyboard focus while its control can take keys and has the focus of a window
  // that takes them.
  if (control.CanFocus()) {
    info.states |= asFocusable;
    if (form.Visible() && form.Enabled() && form.FocusedControl() == &control &&
        control.AccessibleFocusCell() == ref.cell)
      info.states |= asFocused;
  }
  info.extents = Offset(cell.rect, bounds.Left, bounds.Top);
  return info;
}

std::int32_t AccessibleTree::ChildCount(const AccessibleRef& ref) const {
  if (!Exists(ref)) return 0;
  if (!ref.form) return std::int32_t(app_.Forms().size());
  if (!ref.control) return std::int32_t(ref.form->Controls().size());
  return ref.cell < 0 ? ref.control->AccessibleCellCount() : 0;
}

AccessibleRef AccessibleTree::Child(const AccessibleRef& ref, std::int32_t index) const {
  if (index < 0 || index >= ChildCount(ref)) return {nullptr, nullptr, 0};  // exists nowhere
  if (!ref.form) return {app_.Forms()[std::size_t(index)].get()};
  if (!ref.control) return {ref.form, ref.form->Controls()[std::size_t(index)].get()};
  return {ref.form, ref.control, index};
}

AccessibleRef AccessibleTree::Parent(const AccessibleRef& ref) const {
  if (ref.cell >= 0) return {ref.form, ref.control};
  if (ref.control) return {ref.form};
  return {};
}

std::int32_t AccessibleTree::IndexInParent(const AccessibleRef& ref) const {
  if (!Exists(ref) || !ref.form) return -1;
  if (ref.cell >= 0) return ref.cell;
  if (ref.control) return IndexOf(ref.form->Controls(), ref.control);
  return IndexOf(app_.Forms(), ref.form);
}

std::int32_t AccessibleTree::ActionCount(const AccessibleRef& ref) const {
  if (!Exists(ref) || !ref.control) return 0;
  return ref.cell >= 0 || ref.control->HasAccessibleClick() ? 1 : 0;
}

bool AccessibleTree::DoAction(const AccessibleRef& ref, std::int32_t action) {
  if (action != 0 || ActionCount(ref) == 0) return false;
  app_.Queue([&app = app_, ref] { AccessibleTree(app).Click(ref); });
  return true;
}

// The press and release that the pointer would give, at the middle of the cell, with the enter
// and leave around them. The window then forgets its hover and asks where the pointer really is,
// so the control ends up hovered as the pointer says, not as the click left it.
void AccessibleTree::Click(const AccessibleRef& ref) {
  if (!ref.control || !Exists(ref)) return;
  TForm& form = *ref.form;
  TControl& control = *ref.control;
  if (!form.Visible() || !form.Enabled() || !control.Visible() || !control.Enabled()) return;
  if (ref.cell < 0) {
    if (control.HasAccessibleClick()) control.AccessibleClick();
    return;
  }
  AccessibleCell cell;
  control.DescribeCell(ref.cell, cell);
  const std::int32_t x = cell.rect.Left + cell.rect.Width() / 2;
  const std::int32_t y = cell.rect.Top + cell.rect.Height() / 2;
  form.ResyncPointer();
  control.MouseEnter();
  control.MouseMove(0, x, y);
  control.MouseDown(mbLeft, ssLeft, x, y);
  if (!Exists(ref)) return;  // the handler ran a window that took the control away
  control.MouseUp(mbLeft, 0, x, y);
  control.MouseLeave();
}

}  // namespace kiv
