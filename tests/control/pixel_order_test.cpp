// Every look of the control in both pixel orders: a window whose backing store is a 0x00RRGGBB
// view of padded rows shows the same colours as one of TColor's order, and its padding stays.
#include <gtest/gtest.h>

#include "tests/support/array_btn_fixture.h"
#include "tests/support/padded_rows.h"

using namespace kiv;

namespace {

constexpr std::int32_t W = 150, H = 50;
constexpr TColor kBackground = RGB(30, 90, 200);

// A 3 x 1 grid with one button flat, one highlighted and one down, its captions in the pictures'
// font, then button 2 hidden again.
void DrawLooks(ArrayBtnRig& rig, TBtnShape shape, Byte edge) {
  auto& btn = rig.btn;
  rig.host.SetColor(kBackground);
  btn.SetParentColor(true);
  btn.SetColumns(3);
  btn.SetRows(1);
  btn.SetBtnShape(shape);
  btn.SetBtnEdge(edge);
  btn.onBtnPaint = [&btn](TObject*, Byte n, TBtnStatus) {
    const TRect r = btn.GetBtnRect(n);
    btn.Canvas().SetBrushStyle(bsClear);
    btn.Canvas().TextOut(r.Left + 3, r.Top + 3, "Ag");
  };
  rig.host.Repaint(btn);
  btn.PressBtn(2);
  rig.MoveTo(1);
  btn.PaintBtn(0, stHidden);
  btn.PaintBtn(0, stFlat);
}

TEST(PixelOrder, EveryLookDrawsTheSameColoursInBothOrders) {
  for (TBtnShape shape : {bs3D, bsFlat}) {
    for (Byte edge : {Byte(1), Byte(2)}) {
      SCOPED_TRACE(testing::Message() << "shape " << int(shape) << ", edge " << int(edge));
      ArrayBtnRig bgr(W, H), rgb(W, H);
      bgr.host.Pixels() = Bitmap(W, H, kBackground);
      PaddedRows rows(W, H, kBackground);
      rgb.host.Pixels() = rows.View();
      DrawLooks(bgr, shape, edge);
      DrawLooks(rgb, shape, edge);
      EXPECT_GT(InkPixels(bgr.host.Pixels(), kBackground), 1000);
      EXPECT_TRUE(rows.SameAs(bgr.host.Pixels()));
    }
  }
}

}  // namespace
