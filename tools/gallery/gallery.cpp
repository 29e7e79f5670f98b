// gallery <out.png>: every look of the array-button control on one picture. Each row is one
// control (bs3D and bsFlat, BtnEdge 1 and 2) with four buttons: up, highlighted, down, hidden.
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "control/kivArrayBtn.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/png.h"

namespace {

// A plain bitmap to place controls on; it repaints nothing by itself.
class Sheet : public ControlParent {
 public:
  Sheet(std::int32_t width, std::int32_t height) : bitmap_(width, height, ColorToRGB(clBtnFace)) {}
  Bitmap* BackingStore() override { return &bitmap_; }
  void InvalidateArea(const TRect&) override {}
  void AreaDrawn(const TRect&) override {}
  void CursorChanged(TControl&) override {}
  TColor ParentColorValue() const override { return clBtnFace; }
  const TFont& ParentFontValue() const override { return font_; }
  const Bitmap& Pixels() const { return bitmap_; }

 private:
  Bitmap bitmap_;
  TFont font_;
};

// Shows the hidden look, which no button of a grid takes through the published operations.
class GalleryBtn : public TKivArrayBtn {
 public:
  using TKivArrayBtn::TKivArrayBtn;
  void Show() {
    PaintArea(ClientRect());
    PaintBtn(3, stHidden);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gallery <out.png>\n");
    return 2;
  }
  const struct {
    TBtnShape shape;
    Byte edge;
  } rows[] = {{bs3D, 1}, {bs3D, 2}, {bsFlat, 1}, {bsFlat, 2}};
  Sheet sheet(4 * 60 + 20, 4 * 50 + 20);
  std::vector<std::unique_ptr<GalleryBtn>> controls;
  try {
    std::int32_t top = 10;
    for (const auto& row : rows) {
      auto btn = std::make_unique<GalleryBtn>(nullptr);
      btn->SetLeft(10);
      btn->SetTop(top);
      btn->SetParent(&sheet);
      btn->SetBorder(4);
      btn->SetColumns(4);
      btn->SetRows(1);
      btn->SetBtnWidth(50);
      btn->SetBtnHeight(30);
      btn->SetBtnSpacing(6);
      btn->SetBtnShape(row.shape);
      btn->SetBtnEdge(row.edge);
      btn->PressBtn(2);
      btn->Show();
      // Button 1 highlighted: the pointer rests in its middle.
      const TRect r = btn->GetBtnRect(1);
      btn->MouseMove(0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      top += btn->Height() + 10;
      controls.push_back(std::move(btn));
    }
    WritePng(sheet.Pixels(), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
