#pragma once
// Unit kivArrayBtn: TKivArrayBtn, a windowless grid of up to 48 self-drawn buttons that tracks
// the button under the pointer, presses and releases buttons by their mode and group, and lets
// its host draw each button's content through onBtnPaint. It takes no keyboard focus unless its
// host sets TabStop; then the keys move a focused cell and press it as a left click would.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphics/types.h"
#include "platform/ui/control.h"

namespace kiv {

constexpr Byte MaxBtns = 48;
// The number that means "no button". It indexes the last slot of the state array, which stays
// hidden for the control's whole life.
constexpr Byte NoBtn = 48;

enum TBtnShape : Byte { bsFlat = 0, bs3D = 1 };
// stHI is only ever a look to draw the hot button in; it is never stored.
enum TBtnStatus : Byte { stHidden = 0, stFlat = 1, stDown = 2, stHI = 3 };
enum TBtnMode : Byte { bmPush = 0, bmLatch = 1, bmToggle = 2 };

using TBtnChangeProc =
    std::function<void(TObject* sender, Byte BtnNr, TBtnStatus status, TMouseButton button)>;
using TBtnPaintProc = std::function<void(TObject* sender, Byte BtnNr, TBtnStatus status)>;
// Asked when an assistive technology reads a button: the host names it, and may describe what it
// stands for (a value it has recorded, say). Both come empty; a button left unnamed is read as
// "button N", N being its BtnNr (from 0).
using TBtnNameProc =
    std::function<void(TObject* sender, Byte BtnNr, std::string& Name, std::string& Description)>;

struct TBtnColors {
  TColor Face;      // face of buttons drawn up or highlighted
  TColor DownFace;  // face of buttons drawn down
  TColor Shadow;    // edges of up buttons; the frame's bottom and right
  TColor Light;     // highlight's top and left, down button's bottom and right
  TColor Dark;      // highlight's bottom and right, down button's top and left
};

// The one colour set, shared by every control.
inline constexpr TBtnColors DefaultBtnColors{0x00C0C0C0, 0x00F0F0F0, 0x00808080, 0x00FFFFFF,
                                             0x00202020};

// The state byte of a button: status in bits 7-6, mode in bits 5-4, group in bits 3-0.
constexpr TBtnStatus StatusOf(Byte b) { return TBtnStatus(b >> 6); }
constexpr TBtnMode ModeOf(Byte b) { return TBtnMode((b >> 4) & 0x03); }
constexpr Byte GroupOf(Byte b) { return Byte(b & 0x0F); }
constexpr Byte WithStatus(Byte b, TBtnStatus s) { return Byte((b & 0x3F) | Byte(s & 0x03) << 6); }
constexpr Byte WithMode(Byte b, TBtnMode m) { return Byte((b & 0xCF) | Byte(m & 0x03) << 4); }
constexpr Byte WithGroup(Byte b, Byte g) { return Byte((b & 0xF0) | (g & 0x0F)); }
// A button of the grid starts up, latching, in group 0.
constexpr Byte InitialBtnState = 0x50;

static_assert(StatusOf(InitialBtnState) == stFlat);
static_assert(ModeOf(InitialBtnState) == bmLatch);
static_assert(GroupOf(InitialBtnState) == 0);
static_assert(WithStatus(0x5B, stDown) == 0x9B);
static_assert(WithMode(0x9B, bmToggle) == 0xAB);
static_assert(WithGroup(0xAB, 15) == 0xAF);

// Handlers may re-enter the control (docs/control.md lists what they may do). One that destroys
// the windows (TApplication::DestroyForms) only hides them: the loop destroys them once the
// control's operation has returned.
class TKivArrayBtn : public TGraphicControl {
 public:
  explicit TKivArrayBtn(TComponent* AOwner);

  // Raised when the mouse presses or releases a button.
  TBtnChangeProc onBtnChange;
  // Raised after a shown button has been drawn, for the host to draw its content.
  TBtnPaintProc onBtnPaint;
  // The pointer came over the control, or left it.
  TNotifyEvent OnEnter;
  TNotifyEvent OnLeave;
  TBtnNameProc onBtnName;

  // Published properties. Writes clamp, and every grid property lays the control out anew.
  Byte Border() const { return FBorder; }
  void SetBorder(Byte v);
  Byte BtnHeight() const { return FBtnHeight; }
  void SetBtnHeight(Byte v);
  Byte BtnSpacing() const { return FBtnSpacing; }
  void SetBtnSpacing(Byte v);
  TBtnShape BtnShape() const { return FBtnShape; }
  void SetBtnShape(TBtnShape v);
  Byte BtnWidth() const { return FBtnWidth; }
  void SetBtnWidth(Byte v);
  Byte BtnEdge() const { return FBtnEdge; }
  // Redraws every button at once; without a parent window the canvas's error passes out after
  // the value is stored.
  void SetBtnEdge(Byte v);
  Byte Columns() const { return FColumns; }
  void SetColumns(Byte v);
  Byte Rows() const { return FRows; }
  void SetRows(Byte v);

  // Keyboard access, off by default: the control never takes the focus and every key passes it
  // by. When on, the window's Tab and Shift+Tab reach the control after the controls that have a
  // TabOrder; the arrow keys move the focused cell along its row or column, stopping at the
  // ends; Home and End go to the first and the last cell; Space and Return press the focused
  // cell as a left click at its middle would (onBtnChange with mbLeft; a push cell is released
  // again at once). The focused cell carries a dotted frame inside its face, drawn after
  // onBtnPaint, and assistive technologies see it as focused. Turning it off while the control
  // has the focus gives the window's focus to its first control in tab order.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool v);
  // The cell that keys act on while the control has the focus (kept while it has not); NoBtn
  // when none. A new grid starts from its first cell.
  Byte FocusBtn() const { return FFocusBtn; }
  bool Focused() const { return FFocused; }

  // The rectangle where a button lies, in the control's coordinates, for any number at all.
  TRect GetBtnRect(Byte BtnNr) const;
  // The shown button at a point of the control, or NoBtn.
  Byte HitTest(std::int32_t X, std::int32_t Y) const;

  // A number above NoBtn reads as a hidden button, latching mode 0 and group 0.
  TBtnStatus GetBtnStatus(Byte BtnNr) const { return StatusOf(StateByte(BtnNr)); }
  TBtnMode GetBtnMode(Byte BtnNr) const { return ModeOf(StateByte(BtnNr)); }
  Byte GetBtnGroup(Byte BtnNr) const { return GroupOf(StateByte(BtnNr)); }
  Byte StateByte(Byte BtnNr) const { return BtnNr <= NoBtn ? FBtnState[BtnNr] : 0; }
  // Mode and group of a button of the grid; numbers outside the grid are ignored. Mode 3 and
  // groups above 15 throw std::invalid_argument. A write of Rows or Columns resets both.
  void SetBtnMode(Byte BtnNr, TBtnMode mode);
  void SetBtnGroup(Byte BtnNr, Byte group);

  // Press or release a button from code: drawn at once, no onBtnChange.
  void PressBtn(Byte BtnNr);
  void ReleaseBtn(Byte BtnNr);

  // The button shown highlighted, and the one the next mouse-up releases (NoBtn when none).
  Byte HotBtn() const { return FHotBtn; }
  Byte ReleaseBtnNr() const { return FReleaseBtn; }
  const TBtnColors& Colors() const { return *FColors; }

  void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

  bool CanFocus() const override { return FTabStop && Visible() && Enabled(); }
  void KeyDown(std::uint16_t key, TShiftState shift) override;
  void FocusChanged(bool focused) override;

  // Accessibility: a tool bar when the grid is one row, a panel otherwise; each button of the
  // grid is a cell, a push button in bmPush and a toggle button in the other modes.
  TAccRole AccessibleRole() const override;
  std::int32_t AccessibleCellCount() const override { return BtnCount(); }
  void DescribeCell(std::int32_t index, AccessibleCell& cell) const override;
  std::int32_t AccessibleFocusCell() const override;

 protected:
  void Paint() override;
  // Draws one button in a look that need not be its stored status, then raises onBtnPaint.
  void PaintBtn(Byte BtnNr, TBtnStatus status);
  // Every button of the grid in its stored status; no background, no frame.
  void PaintAllBtns();

  void SetBtnStatus(Byte BtnNr, TBtnStatus status);
  void ResetBtns();
  void CalcSize();
  // Lets up every other down button of the button's group, drawing each.
  void ReleaseGroup(Byte BtnNr);

 private:
  int BtnCount() const { return FRows * FColumns; }
  // Whether a number names a button of the current grid; NoBtn never does.
  bool InGrid(Byte BtnNr) const { return BtnNr < BtnCount(); }
  // Whether the control can draw now: placed on a window that has a backing store.
  bool HasWindow() const;
  // Draws a change of look if there is a window to draw on; the state changes regardless.
  void ShowBtn(Byte BtnNr, TBtnStatus status);
  void GridChanged();
  // The look a button of the grid is drawn in when nothing else is going on: highlighted while
  // hot and not down, else its stored status.
  TBtnStatus LookOf(Byte BtnNr) const;
  // Moves the focused cell, redrawing the old and the new one while the control has the focus.
  void MoveFocus(Byte BtnNr);
  // What Space and Return do: a left press and release of the cell, by its mode and group.
  void KeyPress(Byte BtnNr);
  void PaintFocusMark(Byte BtnNr);
  void CellNotice(Byte BtnNr) const;

  Byte FHotBtn;
  Byte FRows;
  Byte FColumns;
  Byte FBtnWidth;
  Byte FBtnHeight;
  Byte FBtnEdge;
  Byte FBtnSpacing;
  Byte FBorder;
  TBtnShape FBtnShape;
  const TBtnColors* FColors;
  std::array<Byte, MaxBtns + 1> FBtnState;
  Byte FReleaseBtn;
  Byte FFocusBtn = NoBtn;
  bool FTabStop = false;
  bool FFocused = false;
};

}  // namespace kiv
