#pragma once
// TPaintBox: a graphic control whose drawing is its OnPaint handler. Before each call it sets its
// canvas's font to its own font and its brush colour to its own colour. An OnPaint that destroys
// the windows only hides them until the loop's top (TApplication::DestroyForms).

#include "platform/ui/control.h"

namespace kiv {

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

  // A canvas, unless the host says what its drawing is (arLabel for drawn text, named by it).
  TAccRole AccessibleRole() const override { return accessible_role_; }
  void SetAccessibleRole(TAccRole role) { accessible_role_ = role; }

 protected:
  void Paint() override;

 private:
  TAccRole accessible_role_ = arCanvas;
};

}  // namespace kiv
