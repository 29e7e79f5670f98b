// Every look of the control at scale 2: each logical pixel of its straight parts is the 2 x 2
// block of device pixels of the colour it has at scale 1; only the corners of the rounded
// (bsFlat) buttons are curves, drawn at device resolution.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/array_btn_fixture.h"
#include "tests/support/scale_check.h"

using namespace kiv;

namespace {

struct Look {
  TBtnShape shape;
  Byte edge;
};

// Four buttons: up, highlighted (the pointer resting on it), down, hidden; the mask collects the
// curves drawn meanwhile.
struct LookRig {
  LookRig(const Look& look, std::int32_t scale)
      : rig(4 * 34 + 10, 40, scale), mask(rig.btn.Canvas(), {0, 0}, scale) {
    auto& btn = rig.btn;
    btn.SetBorder(3);
    btn.SetColumns(4);
    btn.SetRows(1);
    btn.SetBtnWidth(30);
    btn.SetBtnHeight(24);
    btn.SetBtnSpacing(4);
    btn.SetBtnShape(look.shape);
    btn.SetBtnEdge(look.edge);
    btn.SetBounds(0, 0, btn.Width(), btn.Height());
    rig.host.Repaint(btn);
    btn.PressBtn(2);
    rig.MoveTo(1);
    btn.PaintBtn(3, stHidden);
  }
  ArrayBtnRig rig;
  CurveMask mask;
};

}  // namespace

TEST(Scale, EveryLookCoversWholeDeviceBlocks) {
  const Look looks[] = {{bs3D, 1}, {bs3D, 2}, {bsFlat, 1}, {bsFlat, 2}};
  for (const Look& look : looks) {
    SCOPED_TRACE(std::to_string(look.shape) + " edge " + std::to_string(look.edge));
    const LookRig one(look, 1), two(look, 2);
    const Bitmap& a = one.rig.host.Pixels();
    const Bitmap& b = two.rig.host.Pixels();
    EXPECT_EQ(BlockMismatches(a, b, 2, a.Bounds(), std::cref(two.mask)), "");
    // The raised buttons are all straight; the rounded ones have four corners a button.
    EXPECT_EQ(two.mask.Boxes().empty(), look.shape == bs3D);
  }
}
