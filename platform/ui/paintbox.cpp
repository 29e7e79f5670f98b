#include "platform/ui/paintbox.h"

#include "platform/ui/bind.h"

namespace kiv {

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
  TCanvas& canvas = Canvas();
  canvas.SetFont(Font());
  canvas.SetBrushColor(Color());  // which also makes a clear brush solid
  Raise(OnPaint, this);
}

}  // namespace kiv
