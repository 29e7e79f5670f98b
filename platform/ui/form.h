#pragma once
// TForm: a top-level window. It owns its controls (creation order is stacking order) and its
// window, whose image is the backing store that the controls draw into (a form without a window,
// which no application with a backend has taken, draws into a bitmap of its own). Repaints are
// deferred: invalidated areas are collected and repainted by the event loop when no input is
// waiting; every changed area, repainted or drawn directly, is presented after the event that
// caused it.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/ui/control.h"
#include "platform/ui/input.h"
#include "platform/ui/native_window.h"

namespace kiv {

class Backend;
class TApplication;

enum TFormBorderStyle : Byte {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin
};
enum TBorderIcon : Byte { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = Byte;  // a set of TBorderIcon bits
enum TPosition : Byte {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

using TModalResult = std::int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// Handlers by name, for binding the events of a window description: each entry holds the
// std::function type of the event that it serves (TNotifyEvent, TBtnChangeProc, ...).
using HandlerTable = std::map<std::string, std::any, std::less<>>;

class TForm;

// What a form asks of the application that holds it (TApplication), and no more.
class FormHost {
 public:
  virtual TForm* MainForm() const = 0;
  virtual TForm* ActiveModal() const = 0;  // the innermost modal showing's form
  virtual void Terminate() = 0;
  virtual TModalResult RunModal(TForm& form) = 0;
  // The form's window was shown or hidden, which may cover or uncover the application's other
  // windows under a resting pointer.
  virtual void StackingChanged(const TForm& changed) = 0;
  // What the form's controls reach through it: the application whose loop runs their handlers,
  // the graphics context they draw with, and who listens for assistive technologies (or null).
  virtual TApplication* App() = 0;
  virtual kiv::GraphicsContext& Graphics() = 0;
  virtual AccessibleListener* Accessibility() const = 0;

 protected:
  ~FormHost() = default;
};

class TForm : public TComponent, public ControlParent {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Stored properties of a window description.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The screen position of the client area's top-left. A shown window is kept inside the
  // backend's work area: showing it, or moving it while shown, may change what was set.
  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  void SetLeft(std::int32_t v);
  void SetTop(std::int32_t v);
  // Logical pixels: the backing store holds Scale() device pixels for each.
  std::int32_t ClientWidth() const { return window_ ? store_->Width() / scale_ : own_width_; }
  std::int32_t ClientHeight() const { return window_ ? store_->Height() / scale_ : own_height_; }
  void SetClientWidth(std::int32_t v);
  void SetClientHeight(std::int32_t v);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f);

  // Showing.
  bool Visible() const { return visible_; }
  void Show();
  // The window is hidden first; then the hovered control hears that the pointer left. An error
  // from its handler is thrown with the window hidden.
  void Hide();
  // Closing: a modally shown form gets mrCancel; the main form ends the application; any other
  // form is hidden.
  void Close();
  // Sets ModalResult to 0, disables the other windows, shows the form and runs a nested loop
  // until ModalResult is non-zero; then hides the form and enables the others again. The
  // application runs the showing (TApplication::RunModal), errors from handlers included.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult v) { modal_result_ = v; }
  bool Enabled() const { return enabled_; }
  // A disabled window drops its input; disabling it ends the hover and any capture.
  void SetEnabled(bool v);
  bool Modal() const { return modal_; }  // shown by ShowModal and not yet hidden
  // The window that a modally shown form's window stays above (the main form), null for others.
  TForm* WindowOwner() const { return window_owner_; }
  bool Active() const { return active_; }  // its window has the keyboard focus

  // Controls: the form owns them; creation order is stacking order.
  TControl& InsertControl(std::unique_ptr<TControl> control);
  // Takes a control off the form: it is no longer hovered, captured or focused (it hears nothing
  // of that), its area is repainted, and the caller gets it to destroy when it is safe to, which
  // is not while one of its own operations runs. Null when the form does not hold it.
  std::unique_ptr<TControl> RemoveControl(TControl& control);
  TControl* FindControl(std::string_view name) const;
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TControl* FocusedControl() const { return focused_; }
  void SetFocusedControl(TControl* control);
  // Moves the focus to the next (or previous) control in tab order that can take it.
  void SelectNext(bool forward);

  // The handlers that a window description binds by name.
  HandlerTable& Handlers() { return handlers_; }

  // The backing store, in device pixels: Scale() times the client size.
  Bitmap& ClientBitmap() { return Store(); }
  // The client area in logical pixels.
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  // The window system's side. The application gives the form its window from the backend when it
  // takes the form; the window starts hidden, filled with the form's colour, all of it to be
  // repainted. Refused while the form is shown.
  void AttachWindow(Backend& backend);
  NativeWindow* Window() const { return window_.get(); }
  FormHost* Host() const { return host_; }
  TApplication* App() const override { return host_ ? host_->App() : nullptr; }
  AccessibleListener* Accessibility() const override;

  // The event loop's side. Pointer input goes to the topmost visible, enabled control under the
  // pointer, or to the control that holds the capture from a left press to its release; keys go
  // to the focused control, except Tab (focus in tab order), Alt+F4 (Close), and Escape and
  // Enter when a Cancel or Default button takes them. A hidden or disabled form drops input.
  void HandleInput(const InputEvent& e);
  bool NeedsRepaint() const { return !dirty_.IsEmpty(); }
  // Repaints the invalidated area: the form's colour, then each visible control that meets it,
  // in stacking order. The colour is left out under opaque controls, which cover it anyway.
  void RepaintDirty();
  // The areas changed since the last call, to be presented: device pixels of the backing store.
  std::vector<TRect> TakeChanged();
  // The same into a list of the caller's, whose memory the form keeps for the next areas.
  void TakeChanged(std::vector<TRect>& areas);
  // When the window was enabled, shown, moved or uncovered under a resting pointer since the last
  // call, the controls hear of the pointer by a move there, as if it had just come; a window that
  // the pointer is not on ends its hover. The event loop calls it after repainting.
  void SyncPointer();
  // Asks for SyncPointer at the next turn of the loop.
  void PointerMayHaveChanged() { pointer_sync_ = true; }
  // Ends the hover as if the pointer had left, and learns where it is at the next turn: after
  // input that the controls had from elsewhere than the pointer (an assistive technology's
  // click). Nothing while a control holds the capture.
  void ResyncPointer();
  TControl* Hovered() const { return hovered_; }
  TControl* Captured() const { return captured_; }

  // ControlParent.
  // While a form without a window has no pixels, an empty one: what a control draws then could
  // not be seen, and the whole form is repainted when it is.
  Bitmap* BackingStore() override {
    if (window_) window_->WillDraw();
    return store_;
  }
  void InvalidateArea(const TRect& area) override;
  void AreaDrawn(const TRect& area) override;
  void CursorChanged(TControl& control) override;
  TColor ParentColorValue() const override { return color_; }
  const TFont& ParentFontValue() const override { return font_; }
  // The window's scale, from when the form took it; 1 without a window.
  std::int32_t Scale() const override { return scale_; }
  void ChooseModalResult(std::int32_t result) override { SetModalResult(result); }
  void FocusableChanged(TControl& control) override;
  // The application's context; a form that no application has taken has one of its own.
  kiv::GraphicsContext& Graphics() override;

 private:
  friend class TApplication;  // takes the form (host_) and runs modal showings, which set modal_

  void ResizeStore(std::int32_t width, std::int32_t height);
  // The form's colour over a logical area of the backing store.
  void FillBackground(const TRect& area);
  // Each visible control that meets `area`, in stacking order; `holes` are the parts of opaque
  // controls left without the form's colour, each marked as its control paints it.
  void PaintControls(const TRect& area, std::span<const TRect> holes, std::span<bool> painted);
  // Left and Top brought inside the work area; then the shown window moved there.
  void KeepOnScreen();
  void MoveWindow();
  // The window's image; without a window, the form's own pixels, made when first asked for.
  Bitmap& Store();
  TControl* ControlAt(std::int32_t x, std::int32_t y) const;
  void SetHovered(TControl* control);
  void TrackPointer(std::int32_t x, std::int32_t y);
  void PointerMoved(std::int32_t x, std::int32_t y, TShiftState shift);
  void ForgetPointer();
  void HandleWindowChange(const InputEvent& e);
  void ReleaseCapture();
  void UpdateCursor();
  void HandleKey(std::uint16_t key, TShiftState shift);
  // The controls that take the focus, and `also` whether or not it does, in tab order.
  std::vector<TControl*> TabList(const TControl* also = nullptr) const;
  void AnnounceFocus();

  std::string caption_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  TPosition position_ = poDesigned;
  TColor color_ = clBtnFace;
  TFont font_;
  bool visible_ = false;
  bool enabled_ = true;
  TModalResult modal_result_ = mrNone;
  bool modal_ = false;
  bool placed_ = false;  // centred once, at the first showing
  TForm* window_owner_ = nullptr;
  bool active_ = false;

  FormHost* host_ = nullptr;
  Backend* backend_ = nullptr;
  std::unique_ptr<NativeWindow> window_;
  // Without a window the form has a size and, only once something draws or reads its pixels,
  // pixels of its own: a form made by a window description gets its window before it is drawn,
  // and its own pixels would only be made and thrown away.
  Bitmap own_store_;
  std::unique_ptr<kiv::GraphicsContext> own_graphics_;  // made when first asked for
  std::int32_t own_width_ = 0, own_height_ = 0;
  Bitmap* store_ = &own_store_;  // own_store_ or the window's image
  std::int32_t scale_ = 1;       // device pixels of store_ per logical pixel
  // The window's image has not been filled with the form's colour yet: that waits for the first
  // showing, so that a window never shown never touches its pixels.
  bool unfilled_ = false;
  // Declared after the window: controls are destroyed first, while their backing store exists.
  std::vector<std::unique_ptr<TControl>> controls_;
  TControl* hovered_ = nullptr;
  std::uint64_t hover_requests_ = 0;  // calls of SetHovered, to see one made by a leave handler
  TControl* captured_ = nullptr;
  TControl* focused_ = nullptr;
  // Where the controls last heard the pointer, in client coordinates: a press or release elsewhere
  // (or after the hover ended) comes after a move there, as the window system would send.
  TPoint pointer_;
  bool pointer_known_ = false;
  bool pointer_sync_ = false;  // SyncPointer has work to do
  HandlerTable handlers_;
  TRect dirty_;
  TRect repainting_;  // the device area that RepaintDirty is painting, already counted as changed
  std::vector<TRect> changed_;
};

}  // namespace kiv
