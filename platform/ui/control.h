#pragma once
// The control base: TComponent, TControl and the lightweight TGraphicControl, which draws on its
// parent window's backing store through its Canvas.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/types.h"
#include "platform/ui/accessible_types.h"
#include "platform/ui/input.h"

namespace kiv {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The platform's "invalid operation" error, for example drawing on a control without a window.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TComponentStateFlag : Byte { csLoading = 1, csDesigning = 16 };
using TComponentState = Byte;

class TComponent : public TObject {
 public:
  // The owner only names who frees the component; whoever holds its unique_ptr frees it.
  explicit TComponent(TComponent* AOwner) : owner_(AOwner) {}
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }

  TComponentState ComponentState() const { return state_; }
  bool Designing() const { return (state_ & csDesigning) != 0; }
  void SetDesigning(bool on) { state_ = Byte(on ? state_ | csDesigning : state_ & ~csDesigning); }
  void SetLoading(bool on) { state_ = Byte(on ? state_ | csLoading : state_ & ~csLoading); }

 private:
  TComponent* owner_;
  std::string name_;
  std::int32_t tag_ = 0;
  TComponentState state_ = 0;
};

class TApplication;
class TControl;

// The window that controls are placed on. Coordinates are its client coordinates.
class ControlParent {
 public:
  virtual ~ControlParent() = default;
  // The backing store that the controls draw into; null while there is none.
  virtual Bitmap* BackingStore() = 0;
  // Asks for a repaint of an area later, from the event loop.
  virtual void InvalidateArea(const TRect& area) = 0;
  // Pixels of an area of the backing store (device pixels) were drawn directly; they are
  // presented after the current event.
  virtual void AreaDrawn(const TRect& area) = 0;
  // A control's Cursor changed; the parent shows it if the pointer is over that control.
  virtual void CursorChanged(TControl& control) = 0;
  // What controls that follow their parent take.
  virtual TColor ParentColorValue() const = 0;
  virtual const TFont& ParentFontValue() const = 0;
  // Device pixels per logical pixel of the backing store. Everything else a parent and its
  // controls speak of is logical; only the backing store's pixels and AreaDrawn are device.
  virtual std::int32_t Scale() const { return 1; }
  // A control ends the parent's modal showing with this result (a dialog's OK or cancel
  // button); a parent that shows nothing modally ignores it.
  virtual void ChooseModalResult(std::int32_t result) { (void)result; }
  // A control stopped taking the focus (hidden, disabled, or its own reason); a parent that had
  // given it the focus hands it to the next control that takes it.
  virtual void FocusableChanged(TControl& control) { (void)control; }
  // The graphics context that the controls draw and measure text with (graphics_context.h): it
  // lives at least as long as the parent.
  virtual kiv::GraphicsContext& Graphics() = 0;
  // Who hears of the controls' changes for assistive technologies; null while nobody listens.
  virtual AccessibleListener* Accessibility() const { return nullptr; }
  // The application whose loop runs the controls' handlers; null for a parent outside one.
  virtual TApplication* App() const { return nullptr; }
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);

  ControlParent* Parent() const { return parent_; }
  // Places the control on a window; a control that follows its parent takes its colour and font.
  void SetParent(ControlParent* parent);
  // Takes the parent's colour and font again where they are followed (the end of loading).
  void FollowParent();

  std::int32_t Left() const { return bounds_.Left; }
  std::int32_t Top() const { return bounds_.Top; }
  std::int32_t Width() const { return bounds_.Width(); }
  std::int32_t Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  void SetLeft(std::int32_t v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(std::int32_t v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(std::int32_t v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(std::int32_t v) { SetBounds(Left(), Top(), Width(), v); }
  // A change of bounds asks for a repaint of the old and the new area; no change asks for none.
  // The right and bottom edges stay within 32 bits: a width or height that would pass them
  // shrinks to fit, and a negative one is 0. So Width(), Height() and every edge exist.
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // A point of the parent's client area in the control's coordinates, cut to the 32-bit range
  // (the pointer, while the control holds the capture, may be anywhere).
  TPoint ParentToClient(std::int32_t x, std::int32_t y) const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  TColor Color() const { return color_; }
  void SetColor(TColor c);  // ends following the parent; a change repaints
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool v);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f);  // ends following the parent
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool v);

  // An opaque control paints every pixel of its bounds whenever it paints, so the repaint of its
  // window leaves the background under it alone. Off unless the control or its host says so.
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool v) { opaque_ = v; }

  TCursor Cursor() const { return cursor_; }
  // Storing the shape that the control already has does nothing.
  void SetCursor(TCursor c);

  std::int32_t TabOrder() const { return tab_order_; }
  void SetTabOrder(std::int32_t v) { tab_order_ = v; }

  // Asks the parent for a full repaint of the control later.
  void Invalidate();

  // Drawing, called by the parent's repaint with the canvas clipped to `area` (control
  // coordinates). The base draws nothing.
  virtual void PaintArea(const TRect& area);

  // Pointer input in the control's coordinates, called by the window. The base does nothing.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
  virtual void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
  virtual void MouseEnter();  // CM_MOUSEENTER
  virtual void MouseLeave();  // CM_MOUSELEAVE

  // Keyboard: only controls that can take the focus get keys.
  virtual bool CanFocus() const { return false; }
  virtual void KeyDown(std::uint16_t key, TShiftState shift);
  virtual void FocusChanged(bool focused);
  // Escape, and Enter while no control has the focus, go to every visible, enabled control of
  // the window in turn until one takes it: a dialog's cancel or default button acts and answers
  // true. The control may have destroyed its window's contents when it returns.
  virtual bool DialogKey(std::uint16_t key) {
    (void)key;
    return false;
  }

  // Accessibility: how assistive technologies see the control. The host may name and describe
  // it. A control made of parts (the cells of a grid) lists them; a cell's action is a left press
  // and release at the middle of its rectangle, which the platform performs through the pointer
  // methods above, so a control needs no code of its own for it.
  // The parent's listener for assistive technologies, null without a parent or a listener.
  AccessibleListener* Accessibility() const { return parent_ ? parent_->Accessibility() : nullptr; }
  virtual TAccRole AccessibleRole() const { return arPanel; }
  virtual std::string AccessibleName() const { return accessible_name_; }
  const std::string& AccessibleDescription() const { return accessible_description_; }
  void SetAccessibleName(std::string name);
  void SetAccessibleDescription(std::string description);
  virtual std::int32_t AccessibleCellCount() const { return 0; }
  // Fills in a cell below AccessibleCellCount.
  virtual void DescribeCell(std::int32_t index, AccessibleCell& cell) const;
  // The cell that keys act on while the control has its window's focus, or -1 when none.
  virtual std::int32_t AccessibleFocusCell() const { return -1; }
  // Whether the control itself (not a cell) has the "click" action, and what it does: what a
  // click of the pointer would do.
  virtual bool HasAccessibleClick() const { return false; }
  virtual void AccessibleClick() {}

 protected:
  // The colour or font changed (by a write or by following the parent).
  virtual void ColorChanged() { Invalidate(); }
  virtual void FontChanged() {}

 private:
  ControlParent* parent_ = nullptr;
  TRect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parent_color_ = true;
  TFont font_;
  bool parent_font_ = true;
  bool opaque_ = false;
  TCursor cursor_ = crDefault;
  std::int32_t tab_order_ = -1;
  std::string accessible_name_;
  std::string accessible_description_;
};

// A control without a window of its own: it draws on its parent's backing store, clipped to its
// bounds, at any time.
class TGraphicControl : public TControl, private CanvasSurface {
 public:
  explicit TGraphicControl(TComponent* AOwner);

  TCanvas& Canvas() { return canvas_; }

  void PaintArea(const TRect& area) override;

 protected:
  // Draws the whole control; the platform calls it for every repaint.
  virtual void Paint() {}

 private:
  Bitmap& Target(TPoint& origin, TRect& clip) override;
  void Damaged(const TRect& area) override;
  std::int32_t Scale() const override { return Parent() ? Parent()->Scale() : 1; }
  kiv::GraphicsContext& Graphics() override;

  TCanvas canvas_{this};
  TRect paint_clip_;  // control coordinates, while a repaint runs
  bool painting_ = false;
};

}  // namespace kiv
