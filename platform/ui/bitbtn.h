#pragma once
// TBitBtn: a push button with a caption in its own font. It takes the keyboard focus in tab
// order; Space or Enter clicks the focused one; a click hands its ModalResult to its parent (a
// form's modal showing ends with it).

#include <string>

#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace kiv {

class TBitBtn : public TGraphicControl {
 public:
  explicit TBitBtn(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult v) { modal_result_ = v; }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }

  TNotifyEvent OnClick;
  // Raises OnClick, then hands ModalResult to the parent. A handler that destroys the windows
  // only hides them until the loop's top (TApplication::DestroyForms), so the button is read again
  // safely.
  void Click();

  // A push button named by its caption unless the host names it otherwise.
  TAccRole AccessibleRole() const override { return arPushButton; }
  std::string AccessibleName() const override;

  bool CanFocus() const override { return Visible() && Enabled(); }
  bool HasAccessibleClick() const override { return true; }
  void AccessibleClick() override { Click(); }
  void KeyDown(std::uint16_t key, TShiftState shift) override;
  // Escape clicks the cancel button, Enter the default one.
  bool DialogKey(std::uint16_t key) override;
  void FocusChanged(bool focused) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;

 protected:
  void Paint() override;
  void FontChanged() override { Invalidate(); }

 private:
  std::string caption_;
  TModalResult modal_result_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
  bool pressed_ = false;  // a left press that started on the button is held
  bool inside_ = false;   // the pointer is over the button while pressed_
  bool focused_ = false;
};

}  // namespace kiv
