// gallery <out.png> [scale]: every look of the array-button control on one labelled picture,
// enlarged `scale` times (default 3) so that single pixels can be seen. Each row is one control
// (bs3D and bsFlat, BtnEdge 1 and 2) with four buttons: up, highlighted, down, hidden.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "control/kivArrayBtn.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/png.h"
#include "platform/graphics/text.h"
#include "platform/ui/offscreen_host.h"

using namespace kiv;

namespace {

// Shows the hidden look, which no button of a grid takes through the published operations.
class GalleryBtn : public TKivArrayBtn {
 public:
  using TKivArrayBtn::TKivArrayBtn;
  void Show() {
    PaintArea(ClientRect());
    PaintBtn(3, stHidden);
  }
};

void Label(OffscreenHost& sheet, std::int32_t x, std::int32_t y, const char* text) {
  TFont font;
  font.SetColor(clBlack);
  Bitmap& bitmap = sheet.Pixels();
  text::Draw(sheet.Graphics(), raster::Target{bitmap, {0, 0}, bitmap.Bounds()}, font, {x, y}, text);
}

// Each pixel becomes a square of scale x scale pixels.
Bitmap Enlarged(const Bitmap& small, std::int32_t scale) {
  Bitmap big(small.Width() * scale, small.Height() * scale, clBlack, small.Order());
  for (std::int32_t y = 0; y < big.Height(); ++y)
    for (std::int32_t x = 0; x < big.Width(); ++x) big.Row(y)[x] = small.Row(y / scale)[x / scale];
  return big;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[2]) : 3;
  if (argc < 2 || argc > 3 || scale < 1 || scale > 8) {
    std::fprintf(stderr, "usage: gallery <out.png> [scale 1 to 8]\n");
    return 2;
  }
  const struct {
    TBtnShape shape;
    Byte edge;
    const char* name;
  } rows[] = {{bs3D, 1, "bs3D, edge 1"},
              {bs3D, 2, "bs3D, edge 2"},
              {bsFlat, 1, "bsFlat, edge 1"},
              {bsFlat, 2, "bsFlat, edge 2"}};
  constexpr std::int32_t kLabels = 90;  // the column of row names
  OffscreenHost sheet(kLabels + 4 * 56 + 16, 4 * 48 + 30);
  std::vector<std::unique_ptr<GalleryBtn>> controls;
  try {
    const char* looks[] = {"stFlat", "stHI", "stDown", "stHidden"};
    for (int i = 0; i < 4; ++i) Label(sheet, kLabels + 4 + 56 * i, 4, looks[i]);
    std::int32_t top = 22;
    for (const auto& row : rows) {
      Label(sheet, 6, top + 12, row.name);
      auto btn = std::make_unique<GalleryBtn>(nullptr);
      btn->SetLeft(kLabels);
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
    WritePng(Enlarged(sheet.Pixels(), scale), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
