// The embedding host: a grid inside a toolkit's widget, driven only through the host's calls as a
// toolkit drives it. One log holds the control's events, the cursor and repaint requests in the
// order they came. The default grid is 2 x 2, latching, group 0, placed off the host's origin
// so that every coordinate is mapped.
#include "platform/ui/embed_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/kivArrayBtn.h"
#include "platform/ui/paintbox.h"
#include "tests/support/array_btn_fixture.h"

namespace kiv {}
using namespace kiv;

namespace {

constexpr std::int32_t OffsetX = 4, OffsetY = 3;

class EmbedHostTest : public ::testing::Test {
 public:
  EmbedHostTest() {
    btn = &host.Insert(std::make_unique<TKivArrayBtn>(host.Owner()));
    btn->SetBounds(OffsetX, OffsetY, btn->Width(), btn->Height());
    host.SetSize(btn->Width() + 2 * OffsetX, btn->Height() + 2 * OffsetY);
    host.SetOnNeedsPaint([this] { Add("needs paint"); });
    host.SetOnCursor([this](TCursor c) { Add("cursor " + std::to_string(c)); });
    btn->onBtnChange = [this](TObject*, Byte n, TBtnStatus s, TMouseButton b) {
      Add("change " + std::to_string(n) + " " + StatusName(s) + " " + MouseButtonName(b));
    };
    btn->OnEnter = [this](TObject*) { Add("enter"); };
    btn->OnLeave = [this](TObject*) { Add("leave"); };
    host.Paint();
    log.clear();
  }

  void Add(const std::string& line) { log += (log.empty() ? "" : " | ") + line; }
  std::string Take() { return std::exchange(log, {}); }

  // The middle of a button, in the host's coordinates.
  TPoint Middle(Byte n) const {
    const TRect r = btn->GetBtnRect(n);
    return {OffsetX + (r.Left + r.Right) / 2, OffsetY + (r.Top + r.Bottom) / 2};
  }
  void MoveTo(Byte n) { host.PointerMove(Middle(n).X, Middle(n).Y); }
  void Press(Byte n, TMouseButton b = mbLeft, TShiftState shift = 0) {
    host.PointerPress(b, Middle(n).X, Middle(n).Y, shift);
  }
  void Release(Byte n, TMouseButton b = mbLeft) {
    host.PointerRelease(b, Middle(n).X, Middle(n).Y);
  }
  // A button's area in the host's device pixels.
  TRect DeviceBtnRect(Byte n) const {
    return ScaleRect(btn->GetBtnRect(n).Offset(OffsetX, OffsetY), host.Scale());
  }

  EmbedHost host;
  TKivArrayBtn* btn = nullptr;
  std::string log;
};

}  // namespace

// Each step is a call of the host; after it, the log and the control's state.
struct PointerStep {
  const char* what;
  std::function<void(EmbedHostTest&)> act;
  const char* log;
  Byte hot;
  TBtnStatus status0, status1;
};

class EmbedHostSteps : public EmbedHostTest {
 public:
  void Run(const std::vector<PointerStep>& steps) {
    for (const auto& s : steps) {
      SCOPED_TRACE(s.what);
      s.act(*this);
      EXPECT_EQ(Take(), s.log);
      EXPECT_EQ(btn->HotBtn(), s.hot);
      EXPECT_EQ(btn->GetBtnStatus(0), s.status0);
      EXPECT_EQ(btn->GetBtnStatus(1), s.status1);
      host.Paint();
      Take();
    }
  }
  friend struct PointerStep;
};

TEST_F(EmbedHostSteps, HoverPressLatchGroupAndLeave) {
  Run({
      {"outside the control", [](auto& t) { t.host.PointerMove(1, 1); }, "", NoBtn, stFlat, stFlat},
      {"over button 0", [](auto& t) { t.MoveTo(0); }, "enter | cursor -21 | needs paint", 0, stFlat,
       stFlat},
      {"press 0", [](auto& t) { t.Press(0); }, "needs paint | change 0 stDown mbLeft", 0, stDown,
       stFlat},
      {"release 0: latched", [](auto& t) { t.Release(0); }, "", 0, stDown, stFlat},
      {"over 1", [](auto& t) { t.MoveTo(1); }, "needs paint", 1, stDown, stFlat},
      {"press 1: 0 lets up, same group", [](auto& t) { t.Press(1); },
       "needs paint | change 1 stDown mbLeft", 1, stFlat, stDown},
      {"release 1", [](auto& t) { t.Release(1); }, "", 1, stFlat, stDown},
      {"the pointer leaves", [](auto& t) { t.host.PointerLeave(); }, "leave | cursor -2", NoBtn,
       stFlat, stDown},
  });
}

TEST_F(EmbedHostSteps, RightButtonAndDoubleClick) {
  btn->SetBtnMode(0, bmToggle);
  Run({
      {"right press on 0", [](auto& t) { t.Press(0, mbRight); },
       "enter | cursor -21 | needs paint | change 0 stDown mbRight", 0, stDown, stFlat},
      {"right release", [](auto& t) { t.Release(0, mbRight); }, "", 0, stDown, stFlat},
      {"left press: toggles up on the release", [](auto& t) { t.Press(0); }, "", 0, stDown, stFlat},
      {"release", [](auto& t) { t.Release(0); }, "needs paint | change 0 stFlat mbLeft", 0, stFlat,
       stFlat},
      {"second press of a double click", [](auto& t) { t.Press(0, mbLeft, ssDouble); },
       "needs paint | change 0 stDown mbLeft", 0, stDown, stFlat},
      {"release", [](auto& t) { t.Release(0); }, "", 0, stDown, stFlat},
  });
}

TEST_F(EmbedHostTest, TheCaptureHoldsALeftPressUntilItsRelease) {
  Press(0);
  EXPECT_TRUE(host.Captured());
  host.PointerMove(-50, -50);  // far outside: the control still hears it
  EXPECT_EQ(btn->HotBtn(), NoBtn);
  host.PointerRelease(mbLeft, -50, -50);
  EXPECT_FALSE(host.Captured());
  EXPECT_EQ(btn->GetBtnStatus(0), stDown);  // latched by the press
}

TEST_F(EmbedHostTest, RepaintIsAskedOnceUntilThePaint) {
  btn->Invalidate();
  btn->Invalidate();
  MoveTo(0);
  EXPECT_EQ(Take(), "needs paint | enter | cursor -21");
  EXPECT_TRUE(host.NeedsPaint());
  host.Paint();
  EXPECT_FALSE(host.NeedsPaint());
  EXPECT_TRUE(host.Paint().empty());
  btn->Invalidate();
  EXPECT_EQ(Take(), "needs paint");
}

// The areas are exactly the buttons drawn, in device pixels, at every scale.
class EmbedHostScale : public EmbedHostTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmbedHostScale, ChangedAreasAreTheButtonsDrawn) {
  const std::int32_t scale = GetParam();
  host.SetSize(host.Width(), host.Height(), scale);
  EXPECT_EQ(host.Pixels().Width(), host.Width() * scale);
  EXPECT_EQ(host.Pixels().Height(), host.Height() * scale);
  EXPECT_EQ(host.Pixels().Order(), PixelOrder::Rgb);
  // A new scale repaints everything; the same scale and size, nothing.
  ASSERT_EQ(host.Paint(),
            scale == 1 ? std::vector<TRect>{} : std::vector<TRect>{host.Pixels().Bounds()});

  MoveTo(0);
  EXPECT_EQ(host.Paint(), std::vector<TRect>{DeviceBtnRect(0)});
  MoveTo(3);
  EXPECT_EQ(host.Paint(), (std::vector<TRect>{DeviceBtnRect(0), DeviceBtnRect(3)}));
  // The highlighted face is the control's face colour, in the host's pixel order.
  const TRect r = DeviceBtnRect(3);
  EXPECT_EQ(host.Pixels().Row(r.Top + r.Height() / 2)[r.Left + r.Width() / 2],
            ToPixel(btn->Colors().Face, PixelOrder::Rgb));
  btn->Invalidate();
  EXPECT_EQ(host.Paint(), std::vector<TRect>{ScaleRect(btn->BoundsRect(), scale)});
}

INSTANTIATE_TEST_SUITE_P(Scales, EmbedHostScale, ::testing::Values(1, 2, 3));

TEST_F(EmbedHostTest, ABadScaleChangesNothing) {
  EXPECT_THROW(host.SetSize(10, 10, 4), std::invalid_argument);
  EXPECT_EQ(host.Scale(), 1);
  EXPECT_EQ(host.Width(), btn->Width() + 2 * OffsetX);
}

TEST_F(EmbedHostTest, KeysReachTheGridOnlyWhenItTakesTheFocus) {
  EXPECT_FALSE(host.KeyPress(kiv::Key::Space));
  btn->SetTabStop(true);
  host.SetFocused(true);
  EXPECT_TRUE(btn->Focused());
  EXPECT_FALSE(host.KeyPress(kiv::Key::Tab));  // the only control: the toolkit moves its focus on
  EXPECT_FALSE(host.KeyPress(kiv::Key::F4, ssAlt));
  EXPECT_TRUE(host.KeyPress(kiv::Key::Right));
  EXPECT_EQ(btn->FocusBtn(), 1);
  host.Paint();
  Take();
  EXPECT_TRUE(host.KeyPress(kiv::Key::Space));
  EXPECT_EQ(Take(), "needs paint | change 1 stDown mbLeft");
  host.SetFocused(false);
  EXPECT_FALSE(btn->Focused());
  host.SetFocused(true);
  EXPECT_TRUE(btn->Focused());
  EXPECT_EQ(btn->FocusBtn(), 1);
}

TEST_F(EmbedHostTest, CursorFollowsTheHoveredButtonAndTheCapture) {
  MoveTo(0);
  EXPECT_EQ(host.Cursor(), crHandPoint);
  Press(0);
  host.PointerMove(1, 1);  // captured: the shape stays until the release
  EXPECT_EQ(host.Cursor(), crHandPoint);
  host.PointerRelease(mbLeft, 1, 1);
  EXPECT_EQ(host.Cursor(), crArrow);
  EXPECT_EQ(Take(),
            "enter | cursor -21 | needs paint | change 0 stDown mbLeft | leave | cursor -2");
}

TEST_F(EmbedHostTest, ACellIsClickedAsAnAssistiveTechnologyDoes) {
  EXPECT_EQ(EmbedHost::CellRect(*btn, 2), btn->GetBtnRect(2).Offset(OffsetX, OffsetY));
  EXPECT_TRUE(host.ClickCell(*btn, 2));
  EXPECT_EQ(btn->GetBtnStatus(2), stDown);
  EXPECT_FALSE(host.ClickCell(*btn, 4));
  EXPECT_FALSE(host.ClickCell(*btn, -1));
  TKivArrayBtn stranger(nullptr);
  EXPECT_FALSE(host.ClickCell(stranger, 0));
  btn->SetEnabled(false);
  EXPECT_FALSE(host.ClickCell(*btn, 3));
}

TEST_F(EmbedHostTest, OpaqueCopiesInEitherOrder) {
  host.Paint();
  const TRect area = DeviceBtnRect(0);
  const PixelValue face = ToPixel(btn->Colors().Face, PixelOrder::Rgb);
  std::vector<std::uint32_t> rgb(std::size_t(area.Width() * area.Height()));
  std::vector<std::uint32_t> bgr(rgb.size());
  host.CopyOpaque(area, rgb.data(), std::size_t(area.Width()), PixelOrder::Rgb);
  host.CopyOpaque(area, bgr.data(), std::size_t(area.Width()), PixelOrder::Bgr);
  const std::size_t middle = rgb.size() / 2 + std::size_t(area.Width() / 2);
  EXPECT_EQ(rgb[middle], face | 0xFF000000u);
  EXPECT_EQ(bgr[middle], SwapRedBlue(face) | 0xFF000000u);
  // An area reaching past the pixels is cut, and lands where its own top-left says.
  std::vector<std::uint32_t> two(4, 0);
  host.CopyOpaque({-1, 0, 1, 2}, two.data(), 2, PixelOrder::Rgb);
  EXPECT_EQ(two[0], 0u);
  EXPECT_EQ(two[1], (host.Pixels().Row(0)[0]) | 0xFF000000u);
  EXPECT_EQ(two[3], (host.Pixels().Row(1)[0]) | 0xFF000000u);
}

// CopyOpaque's rows against a pixel-by-pixel reference: widths below, at and past the four-pixel
// steps, at offsets, areas cut by the edges, in either order, into rows with room around them
// that must stay as they were. Every pixel of the host differs from its neighbours, and red
// differs from blue.
TEST(EmbedHostCopyTest, OpaqueCopiesMatchAPixelByPixelReference) {
  constexpr std::int32_t W = 41, H = 5;
  EmbedHost host;
  auto& box = host.Insert(std::make_unique<TPaintBox>(host.Owner()));
  box.SetBounds(0, 0, W, H);
  box.OnPaint = [&box](TObject*) {
    TCanvas& c = box.Canvas();
    c.SetBrushStyle(bsSolid);
    for (std::int32_t y = 0; y < H; ++y)
      for (std::int32_t x = 0; x < W; ++x) {
        c.SetBrushColor(RGB(Byte(x * 5 + 1), Byte(y * 40 + 3), Byte(250 - x * 6)));
        c.FillRect({x, y, x + 1, y + 1});
      }
  };
  host.SetSize(W, H);
  host.Paint();
  const Bitmap& pixels = host.Pixels();

  const TRect areas[] = {{0, 0, 1, 1},  {1, 0, 3, 3},   {2, 1, 5, 3},   {0, 0, 4, 5},
                         {3, 2, 8, 5},  {1, 0, 8, 5},   {0, 1, 8, 3},   {5, 0, 14, 5},
                         {2, 3, 15, 5}, {0, 0, 16, 5},  {7, 1, 24, 5},  {1, 0, 34, 5},
                         {0, 0, W, H},  {-3, -1, 7, 2}, {35, 2, 45, 7}, {-2, 0, W + 2, H}};
  constexpr std::uint32_t kUntouched = 0x12345678;
  for (const PixelOrder order : {PixelOrder::Rgb, PixelOrder::Bgr})
    for (const TRect& area : areas) {
      SCOPED_TRACE(::testing::Message() << area << (order == PixelOrder::Rgb ? " rgb" : " bgr"));
      const std::size_t stride = std::size_t(area.Width()) + 3;
      std::vector<std::uint32_t> got(std::size_t(area.Height()) * stride + 2, kUntouched);
      std::vector<std::uint32_t> want = got;
      for (std::int32_t y = std::max(area.Top, 0); y < std::min(area.Bottom, H); ++y)
        for (std::int32_t x = std::max(area.Left, 0); x < std::min(area.Right, W); ++x) {
          const PixelValue p = pixels.Row(y)[x];
          want[1 + std::size_t(y - area.Top) * stride + std::size_t(x - area.Left)] =
              (order == pixels.Order() ? p : SwapRedBlue(p)) | 0xFF000000u;
        }
      host.CopyOpaque(area, got.data() + 1, stride, order);
      EXPECT_EQ(got, want);
    }
}

// Handlers that throw, lay the grid out anew or take the control away, from inside the host's
// calls.
TEST_F(EmbedHostTest, AThrowingHandlerLeavesTheHostInOrder) {
  btn->onBtnChange = [](TObject*, Byte, TBtnStatus, TMouseButton) {
    throw std::runtime_error("handler failed");
  };
  EXPECT_THROW(Press(0), std::runtime_error);
  EXPECT_NO_THROW(Release(0));  // a latch raises nothing on the release; the capture ends
  EXPECT_FALSE(host.Captured());
  btn->onBtnChange = nullptr;
  Press(1);
  Release(1);
  EXPECT_EQ(btn->GetBtnStatus(1), stDown);
}

TEST_F(EmbedHostTest, AThrowingPaintHandlerIsPaintedAgain) {
  int throws = 1;
  btn->onBtnPaint = [&](TObject*, Byte, TBtnStatus) {
    if (throws > 0 && throws--) throw std::runtime_error("paint failed");
  };
  btn->Invalidate();
  EXPECT_THROW(host.Paint(), std::runtime_error);
  EXPECT_TRUE(host.NeedsPaint());
  EXPECT_EQ(host.Paint(), std::vector<TRect>{btn->BoundsRect()});
  EXPECT_FALSE(host.NeedsPaint());
}

TEST_F(EmbedHostTest, AHandlerMayRegridTheControl) {
  btn->onBtnChange = [this](TObject*, Byte, TBtnStatus, TMouseButton) {
    btn->SetRows(1);
    btn->SetColumns(1);
  };
  Press(3);
  Release(3);
  EXPECT_EQ(btn->HotBtn(), NoBtn);
  host.Paint();
  host.PointerMove(0, 0);
  EXPECT_FALSE(host.Captured());
}

TEST_F(EmbedHostTest, AHandlerMayTakeItsControlAway) {
  btn->onBtnChange = [this](TObject* sender, Byte, TBtnStatus, TMouseButton) {
    host.RemoveControl(*static_cast<TControl*>(sender));
    host.Paint();
  };
  const TPoint at = Middle(0);
  const TRect r = DeviceBtnRect(0);
  Press(0);  // the control's own press goes on after its handler; it is destroyed after that
  btn = nullptr;
  EXPECT_TRUE(host.Controls().empty());
  EXPECT_FALSE(host.Captured());
  host.PointerRelease(mbLeft, at.X, at.Y);
  host.PointerLeave();
  EXPECT_EQ(host.Paint(), std::vector<TRect>{});
  // The area it covered was painted in the host's colour.
  EXPECT_EQ(host.Pixels().Row(r.Top + 1)[r.Left + 1],
            ToPixel(ColorToRGB(clBtnFace), PixelOrder::Rgb));
}
