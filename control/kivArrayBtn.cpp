#include "control/kivArrayBtn.h"

#include <stdexcept>
#include <string>

#include "platform/ui/bind.h"

namespace kiv {

TKivArrayBtn::TKivArrayBtn(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The canvas takes the default font once; the font the control later takes from its parent
  // does not reach the canvas.
  Canvas().SetFont(Font());
  // Paint fills the whole control before anything else.
  SetOpaque(true);
  FHotBtn = NoBtn;
  FReleaseBtn = NoBtn;
  FBtnShape = bs3D;
  FBtnEdge = 1;
  FColors = &DefaultBtnColors;
  FRows = 2;
  FColumns = 2;
  ResetBtns();
  FBtnWidth = 40;
  FBtnHeight = 30;
  FBtnSpacing = 5;
  FBorder = 10;
  CalcSize();
}

// ---- Grid and geometry ------------------------------------------------------------------------

void TKivArrayBtn::ResetBtns() {
  const int k = BtnCount();
  for (int i = 0; i <= NoBtn; ++i) FBtnState[i] = i < k ? InitialBtnState : 0;
}

void TKivArrayBtn::CalcSize() {
  // Two writes, so two changes of bounds: the width first.
  SetWidth((FBtnWidth + FBtnSpacing) * FColumns - FBtnSpacing + 2 * FBorder);
  SetHeight((FBtnHeight + FBtnSpacing) * FRows - FBtnSpacing + 2 * FBorder);
}

void TKivArrayBtn::SetBtnStatus(Byte BtnNr, TBtnStatus status) {
  if (BtnNr > NoBtn) return;
  FBtnState[BtnNr] = WithStatus(FBtnState[BtnNr], status);
  if (Accessibility() && InGrid(BtnNr)) Accessibility()->CellChanged(*this, BtnNr);
}

void TKivArrayBtn::SetBtnMode(Byte BtnNr, TBtnMode mode) {
  if (mode > bmToggle)
    throw std::invalid_argument("Button mode " + std::to_string(mode) + " is not 0, 1 or 2");
  if (BtnNr < BtnCount()) FBtnState[BtnNr] = WithMode(FBtnState[BtnNr], mode);
}

void TKivArrayBtn::SetBtnGroup(Byte BtnNr, Byte group) {
  if (group > 15)
    throw std::invalid_argument("Button group " + std::to_string(group) + " is not 0 to 15");
  if (BtnNr < BtnCount()) FBtnState[BtnNr] = WithGroup(FBtnState[BtnNr], group);
}

// A new grid forgets the hot and the armed button, so that no later event stores or draws a
// number that the new grid hides.
void TKivArrayBtn::GridChanged() {
  FHotBtn = NoBtn;
  FReleaseBtn = NoBtn;
  FFocusBtn = FFocused ? 0 : NoBtn;
  ResetBtns();
  CalcSize();
  if (Accessibility()) Accessibility()->CellsChanged(*this);
}

// A count that would exceed MaxBtns collapses the other dimension to one, not to the largest
// count that fits.
void TKivArrayBtn::SetRows(Byte v) {
  if (v == 0) v = 1;
  if (v > MaxBtns) v = MaxBtns;
  if (v * FColumns > MaxBtns) FColumns = 1;
  FRows = v;
  GridChanged();
}

void TKivArrayBtn::SetColumns(Byte v) {
  if (v == 0) v = 1;
  if (v > MaxBtns) v = MaxBtns;
  if (v * FRows > MaxBtns) FRows = 1;
  FColumns = v;
  GridChanged();
}

void TKivArrayBtn::SetBtnWidth(Byte v) {
  FBtnWidth = v < 10 ? Byte(10) : v;
  CalcSize();
}

void TKivArrayBtn::SetBtnHeight(Byte v) {
  FBtnHeight = v < 10 ? Byte(10) : v;
  CalcSize();
}

void TKivArrayBtn::SetBtnSpacing(Byte v) {
  FBtnSpacing = v;
  CalcSize();
}

void TKivArrayBtn::SetBorder(Byte v) {
  FBorder = v;
  CalcSize();
}

void TKivArrayBtn::SetBtnEdge(Byte v) {
  FBtnEdge = v == 0 ? Byte(1) : v > 2 ? Byte(2) : v;
  PaintAllBtns();
}

void TKivArrayBtn::SetBtnShape(TBtnShape v) {
  FBtnShape = v;
  Invalidate();
}

TRect TKivArrayBtn::GetBtnRect(Byte BtnNr) const {
  const std::int32_t c = BtnNr % FColumns;
  const std::int32_t r = BtnNr / FColumns;
  const std::int32_t left = c * (FBtnWidth + FBtnSpacing) + FBorder;
  const std::int32_t top = r * (FBtnHeight + FBtnSpacing) + FBorder;
  return {left, top, left + FBtnWidth, top + FBtnHeight};
}

Byte TKivArrayBtn::HitTest(std::int32_t X, std::int32_t Y) const {
  // The subtraction wraps like the 32-bit arithmetic it stands for; a wrapped value lies far
  // beyond the grid, just as the unwrapped one lies before it.
  const auto x = std::int32_t(std::uint32_t(X) - FBorder);
  const auto y = std::int32_t(std::uint32_t(Y) - FBorder);
  const std::int32_t pw = FBtnWidth + FBtnSpacing;
  const std::int32_t ph = FBtnHeight + FBtnSpacing;
  if (x >= FColumns * pw || y >= FRows * ph) return NoBtn;
  // Remainders truncate toward zero, so a point before the grid gets u or v at most 0.
  const std::int32_t u = x % pw;
  const std::int32_t v = y % ph;
  if (!(FBtnEdge < u && u < FBtnWidth - FBtnEdge && FBtnEdge < v && v < FBtnHeight - FBtnEdge))
    return NoBtn;
  const auto n = Byte(x / pw + (y / ph) * FColumns);
  return GetBtnStatus(n) == stHidden ? NoBtn : n;
}

// ---- Press, release and hover ----------------------------------------------------------------
//
// Mouse-down on the hot button, and the mouse-up after it:
//   mode      up button            down button   mouse-up
//   bmPush    press, raise stDown  nothing       release, raise stFlat
//   bmLatch   press, raise stDown  nothing       nothing
//   bmToggle  press, raise stDown  nothing       release, if the press found it down
// Every handler may re-enter the control, so state is read again after each one. A paint handler
// may even change the grid, which forgets the hot and the armed button; a number held across a
// drawing is checked against the grid again before it is drawn, stored or raised.

bool TKivArrayBtn::HasWindow() const { return Parent() && Parent()->BackingStore(); }

void TKivArrayBtn::ShowBtn(Byte BtnNr, TBtnStatus status) {
  if (HasWindow()) PaintBtn(BtnNr, status);
}

void TKivArrayBtn::MouseMove(TShiftState, std::int32_t X, std::int32_t Y) {
  const Byte n = HitTest(X, Y);
  if (n == FHotBtn) return;  // a move within one button costs one hit test
  SetCursor(n == NoBtn ? crArrow : crHandPoint);
  if (FHotBtn != NoBtn && GetBtnStatus(FHotBtn) != stDown) ShowBtn(FHotBtn, stFlat);
  // n was found in the grid of before that drawing, and its own drawing may change the grid too.
  if (InGrid(n) && GetBtnStatus(n) != stDown) ShowBtn(n, stHI);
  FHotBtn = InGrid(n) ? n : NoBtn;
}

void TKivArrayBtn::MouseDown(TMouseButton Button, TShiftState, std::int32_t, std::int32_t) {
  FReleaseBtn = NoBtn;
  if (FHotBtn == NoBtn) return;
  // A press of a focused grid takes the focus to the pressed cell; its drawing may re-grid.
  if (FFocused) {
    MoveFocus(FHotBtn);
    if (FHotBtn == NoBtn) return;
  }
  const TBtnStatus s = GetBtnStatus(FHotBtn);
  if (s == stFlat) {
    const Byte pressed = FHotBtn;
    SetBtnStatus(pressed, stDown);
    ShowBtn(pressed, stDown);
    ReleaseGroup(pressed);
    // A paint handler may have changed the grid and taken the pressed button away: no event
    // names it, and no release is armed.
    if (!InGrid(pressed)) return;
    if (!Designing()) Raise(onBtnChange, this, pressed, stDown, Button);
  }
  // The handler may have run a modal window that took the pointer away: read FHotBtn again.
  if (FHotBtn == NoBtn) return;
  const TBtnMode mode = GetBtnMode(FHotBtn);
  if (mode == bmPush || (mode == bmToggle && s == stDown)) FReleaseBtn = FHotBtn;
}

void TKivArrayBtn::MouseUp(TMouseButton Button, TShiftState, std::int32_t, std::int32_t) {
  // The armed button stays armed: only the next mouse-down disarms it.
  const Byte n = FReleaseBtn;
  if (n == NoBtn) return;
  SetBtnStatus(n, stFlat);
  ShowBtn(n, stFlat);
  if (!InGrid(n)) return;  // the drawing's handler changed the grid and took n away
  if (!Designing()) Raise(onBtnChange, this, n, stFlat, Button);
}

void TKivArrayBtn::MouseEnter() {
  if (!Designing()) Raise(OnEnter, this);
}

void TKivArrayBtn::MouseLeave() {
  if (FHotBtn != NoBtn) {
    if (GetBtnStatus(FHotBtn) != stDown) ShowBtn(FHotBtn, stFlat);
    FHotBtn = NoBtn;
  }
  if (!Designing()) Raise(OnLeave, this);
}

void TKivArrayBtn::PressBtn(Byte BtnNr) {
  if (GetBtnStatus(BtnNr) != stFlat) return;
  SetBtnStatus(BtnNr, stDown);
  ShowBtn(BtnNr, stDown);
  ReleaseGroup(BtnNr);
}

void TKivArrayBtn::ReleaseBtn(Byte BtnNr) {
  if (GetBtnStatus(BtnNr) != stDown) return;
  SetBtnStatus(BtnNr, stFlat);
  ShowBtn(BtnNr, stFlat);
}

void TKivArrayBtn::ReleaseGroup(Byte BtnNr) {
  const Byte g = GetBtnGroup(BtnNr);
  // The grid and the pressed button are read on every step: a paint handler may change the grid,
  // or press another button, whose own release lets this one up. Either ends this release, which
  // would otherwise undo what the handler pressed since.
  for (int j = 0; j < BtnCount() && InGrid(BtnNr) && GetBtnStatus(BtnNr) == stDown; ++j) {
    const auto nr = Byte(j);
    if (nr == BtnNr || GetBtnGroup(nr) != g || GetBtnStatus(nr) != stDown) continue;
    SetBtnStatus(nr, stFlat);
    ShowBtn(nr, stFlat);
  }
}

// ---- Keyboard -------------------------------------------------------------------------------
//
// Keys reach the control only while its host lets it take the focus (TabStop). A key press of
// a cell is the mouse's press and release at its middle without the pointer: the hover stays
// where the pointer is, and the release follows at once when the mode asks for one.

void TKivArrayBtn::SetTabStop(bool v) {
  if (v == FTabStop) return;
  FTabStop = v;
  // Every cell became focusable or stopped being so.
  if (Accessibility()) Accessibility()->CellsChanged(*this);
  if (v) return;
  if (Parent()) Parent()->FocusableChanged(*this);
  // A parent that never gave the focus leaves the mark to the control.
  if (FFocused) FocusChanged(false);
}

TBtnStatus TKivArrayBtn::LookOf(Byte BtnNr) const {
  const TBtnStatus s = GetBtnStatus(BtnNr);
  return BtnNr == FHotBtn && s == stFlat ? stHI : s;
}

void TKivArrayBtn::CellNotice(Byte BtnNr) const {
  if (Accessibility() && InGrid(BtnNr))
    Accessibility()->CellChanged(*const_cast<TKivArrayBtn*>(this), BtnNr);
}

// Only a control with TabStop shows or acts on the focus, whoever gives it.
void TKivArrayBtn::FocusChanged(bool focused) {
  focused = focused && FTabStop;
  if (focused == FFocused) return;
  FFocused = focused;
  if (focused && !InGrid(FFocusBtn)) FFocusBtn = 0;
  const Byte n = FFocusBtn;
  if (!InGrid(n)) return;
  ShowBtn(n, LookOf(n));
  CellNotice(n);
}

void TKivArrayBtn::MoveFocus(Byte BtnNr) {
  if (!InGrid(BtnNr) || BtnNr == FFocusBtn) return;
  const Byte old = FFocusBtn;
  FFocusBtn = BtnNr;
  if (!FFocused) return;
  if (InGrid(old)) {
    ShowBtn(old, LookOf(old));
    CellNotice(old);
  }
  // The old cell's paint handler may have re-gridded, which moved the focus to the first cell.
  if (FFocusBtn != BtnNr || !InGrid(BtnNr)) return;
  ShowBtn(BtnNr, LookOf(BtnNr));
  CellNotice(BtnNr);
}

void TKivArrayBtn::KeyDown(std::uint16_t key, TShiftState shift) {
  // A control hidden or disabled while it had the focus takes no keys until it has it again.
  if (!FFocused || !CanFocus() || !InGrid(FFocusBtn) || (shift & (ssAlt | ssCtrl))) return;
  const Byte n = FFocusBtn;
  const std::int32_t column = n % FColumns;
  const std::int32_t row = n / FColumns;
  switch (key) {
    case Key::Left:
      if (column > 0) MoveFocus(Byte(n - 1));
      return;
    case Key::Right:
      if (column < FColumns - 1) MoveFocus(Byte(n + 1));
      return;
    case Key::Up:
      if (row > 0) MoveFocus(Byte(n - FColumns));
      return;
    case Key::Down:
      if (row < FRows - 1) MoveFocus(Byte(n + FColumns));
      return;
    case Key::Home: MoveFocus(0); return;
    case Key::End: MoveFocus(Byte(BtnCount() - 1)); return;
    case Key::Space:
    case Key::Return: KeyPress(n); return;
    default: return;
  }
}

// The table of MouseDown and MouseUp, with the release at once: a push cell goes down and up
// with an event each, a latching one goes down, a toggling one goes down or, when down, up.
void TKivArrayBtn::KeyPress(Byte BtnNr) {
  const TBtnStatus s = GetBtnStatus(BtnNr);
  if (s == stFlat) {
    SetBtnStatus(BtnNr, stDown);
    ShowBtn(BtnNr, stDown);
    ReleaseGroup(BtnNr);
    if (!InGrid(BtnNr)) return;
    if (!Designing()) Raise(onBtnChange, this, BtnNr, stDown, mbLeft);
  }
  // The handler may have re-gridded (the cell is then gone) or run a dialog.
  if (!InGrid(BtnNr)) return;
  const TBtnMode mode = GetBtnMode(BtnNr);
  if (!(mode == bmPush || (mode == bmToggle && s == stDown))) return;
  SetBtnStatus(BtnNr, stFlat);
  ShowBtn(BtnNr, LookOf(BtnNr));
  if (!InGrid(BtnNr)) return;
  if (!Designing()) Raise(onBtnChange, this, BtnNr, stFlat, mbLeft);
}

// ---- Accessibility ----------------------------------------------------------------------------

TAccRole TKivArrayBtn::AccessibleRole() const { return FRows == 1 ? arToolBar : arPanel; }

std::int32_t TKivArrayBtn::AccessibleFocusCell() const {
  return FFocused && InGrid(FFocusBtn) ? FFocusBtn : -1;
}

// A down button is pressed; a latching or toggling one is also checked, and selected as the
// one of its group that is down.
void TKivArrayBtn::DescribeCell(std::int32_t index, AccessibleCell& cell) const {
  const auto n = Byte(index);
  const TBtnMode mode = GetBtnMode(n);
  const bool down = GetBtnStatus(n) == stDown;
  cell.role = mode == bmPush ? arPushButton : arToggleButton;
  cell.rect = GetBtnRect(n);
  cell.states = down ? asPressed : 0;
  if (mode != bmPush)
    cell.states |= asCheckable | asSelectable | (down ? asChecked | asSelected : 0);
  cell.name.clear();
  cell.description.clear();
  Raise(onBtnName, const_cast<TKivArrayBtn*>(this), n, cell.name, cell.description);
  if (cell.name.empty()) cell.name = "button " + std::to_string(index);
}

}  // namespace kiv
