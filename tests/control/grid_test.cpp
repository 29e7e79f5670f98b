// The grid: construction, property clamps and their side effects, button rectangles, hit testing
// and the state bytes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>

#include "tests/support/array_btn_fixture.h"

using namespace kiv;

namespace kiv {
// Being in namespace kiv, this is found by gtest through argument-dependent lookup, so a failed
// rectangle check prints (Left,Top,Right,Bottom) rather than raw bytes.
void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
}  // namespace kiv

// The size follows from the grid: 10 + 40 + 5 + 40 + 10 = 105 wide and 10 + 30 + 5 + 30 + 10 = 85
// high.
TEST(Grid, NewControlHasDefaults) {
  // Declared before the control, so it is destroyed after the control that takes it as parent.
  TestHost host;
  TKivArrayBtn btn(nullptr);
  EXPECT_EQ(btn.Width(), 105);
  EXPECT_EQ(btn.Height(), 85);
  EXPECT_EQ(btn.Rows(), 2);
  EXPECT_EQ(btn.Columns(), 2);
  EXPECT_EQ(btn.BtnWidth(), 40);
  EXPECT_EQ(btn.BtnHeight(), 30);
  EXPECT_EQ(btn.BtnSpacing(), 5);
  EXPECT_EQ(btn.Border(), 10);
  EXPECT_EQ(btn.BtnEdge(), 1);
  EXPECT_EQ(btn.BtnShape(), bs3D);
  EXPECT_EQ(btn.Cursor(), crDefault);
  EXPECT_EQ(btn.HotBtn(), NoBtn);
  EXPECT_EQ(btn.ReleaseBtnNr(), NoBtn);
  EXPECT_EQ(&btn.Colors(), &DefaultBtnColors);
  // Only the four buttons of the 2 x 2 grid carry the default byte; every later index up to and
  // including NoBtn reads 0.
  for (int i = 0; i <= NoBtn; ++i) EXPECT_EQ(btn.StateByte(Byte(i)), i < 4 ? 0x50 : 0) << i;
  EXPECT_EQ(btn.GetBtnStatus(NoBtn), stHidden);

  // The canvas keeps the font of construction; the parent's font reaches only the control.
  btn.SetParent(&host);
  // The parent's font is taken by the control only; the canvas font staying at a default TFont is
  // part of the checked behaviour.
  EXPECT_EQ(btn.Font(), host.Font());
  EXPECT_EQ(btn.Canvas().Font(), TFont());
}

// Button n sits at column n % Columns and row n / Columns, at Border + col * (BtnWidth +
// BtnSpacing) and Border + row * (BtnHeight + BtnSpacing), with no check against the grid: for
// 255, row 127 gives Top 10 + 35 * 127 = 4455.
TEST(Grid, ButtonRectanglesArePureArithmetic) {
  TKivArrayBtn btn(nullptr);
  const struct {
    Byte n;
    TRect r;
  } cases[] = {
      {0, {10, 10, 50, 40}},  {1, {55, 10, 95, 40}},       {3, {55, 45, 95, 75}},
      {4, {10, 80, 50, 110}}, {NoBtn, {10, 850, 50, 880}}, {255, {55, 4455, 95, 4485}},
  };
  for (const auto& c : cases) EXPECT_EQ(btn.GetBtnRect(c.n), c.r) << int(c.n);
}

struct HitCase {
  std::int32_t x, y;
  Byte expected;
};

// Button 0 spans 10..50 by 10..40, but with BtnEdge 1 it answers only at X 12..48 and Y 12..38, so
// 11 and 49 miss; button 3 likewise answers at 57..93 by 47..73. Negative and extreme coordinates
// must miss rather than wrap into a column or overflow into a hit.
TEST(Grid, HitTestOnNewControl) {
  TKivArrayBtn btn(nullptr);
  const HitCase cases[] = {
      {12, 12, 0},          {11, 12, NoBtn},           {12, 11, NoBtn},      {48, 38, 0},
      {49, 20, NoBtn},      {12, 39, NoBtn},           {57, 47, 3},          {52, 20, NoBtn},
      {-1, 20, NoBtn},      {-35, 20, NoBtn},          {104, 84, NoBtn},     {93, 73, 3},
      {94, 73, NoBtn},      {INT_MIN, 20, NoBtn},      {20, INT_MIN, NoBtn}, {INT_MAX, 20, NoBtn},
      {20, INT_MAX, NoBtn}, {INT_MIN, INT_MIN, NoBtn}, {-45, -45, NoBtn},    {-33, 12, NoBtn},
  };
  for (const auto& c : cases) EXPECT_EQ(btn.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(Grid, HitTestInToolRow) {
  // Seven buttons of 100 x 40 in one row with BtnEdge 2: each is sensitive at X from 8 + 105k
  // to 102 + 105k and at Y from 8 to 42.
  TestHost host(800, 100);
  TKivArrayBtn btn(nullptr);
  btn.SetParent(&host);
  btn.SetBorder(5);
  btn.SetBtnHeight(40);
  btn.SetBtnWidth(100);
  btn.SetBtnEdge(2);
  btn.SetColumns(7);
  btn.SetRows(1);
  for (int k = 0; k < 7; ++k) {
    const std::int32_t x0 = 8 + 105 * k;
    const std::int32_t x1 = 102 + 105 * k;
    const HitCase cases[] = {
        {x0, 8, Byte(k)}, {x1, 42, Byte(k)}, {x0 - 1, 20, NoBtn}, {x1 + 1, 20, NoBtn},
        {x0, 7, NoBtn},   {x0, 43, NoBtn},   {x1, 8, Byte(k)},    {x0, 42, Byte(k)},
    };
    for (const auto& c : cases) EXPECT_EQ(btn.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

// With no border or spacing the dead bands of neighbouring buttons meet: X 9, 10 and 11 lie
// between button 0's last sensitive pixel 8 and button 1's first, 12.
TEST(Grid, HitTestWithoutSpacingOrBorder) {
  TKivArrayBtn btn(nullptr);
  btn.SetBorder(0);
  btn.SetBtnSpacing(0);
  btn.SetBtnWidth(10);
  btn.SetBtnHeight(10);
  EXPECT_EQ(btn.GetBtnRect(0), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(btn.Width(), 20);
  EXPECT_EQ(btn.Height(), 20);
  // Left and top bands are BtnEdge + 1 wide, right and bottom bands BtnEdge.
  const HitCase cases[] = {
      {1, 5, NoBtn}, {2, 5, 0},  {8, 5, 0},   {9, 5, NoBtn},  {10, 5, NoBtn}, {11, 5, NoBtn},
      {12, 5, 1},    {5, 12, 2}, {18, 18, 3}, {-1, 5, NoBtn}, {-9, 5, NoBtn}, {20, 5, NoBtn},
  };
  for (const auto& c : cases) EXPECT_EQ(btn.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Pairs a setter with its getter through std::function so one table can drive any Byte property by
// member pointer.
struct Property {
  const char* name;
  std::function<void(TKivArrayBtn&, Byte)> write;
  std::function<Byte(const TKivArrayBtn&)> read;
};

const Property kBorder{"Border", &TKivArrayBtn::SetBorder, &TKivArrayBtn::Border};
const Property kBtnHeight{"BtnHeight", &TKivArrayBtn::SetBtnHeight, &TKivArrayBtn::BtnHeight};
const Property kBtnSpacing{"BtnSpacing", &TKivArrayBtn::SetBtnSpacing, &TKivArrayBtn::BtnSpacing};
const Property kBtnWidth{"BtnWidth", &TKivArrayBtn::SetBtnWidth, &TKivArrayBtn::BtnWidth};
const Property kBtnEdge{"BtnEdge", &TKivArrayBtn::SetBtnEdge, &TKivArrayBtn::BtnEdge};
const Property kColumns{"Columns", &TKivArrayBtn::SetColumns, &TKivArrayBtn::Columns};
const Property kRows{"Rows", &TKivArrayBtn::SetRows, &TKivArrayBtn::Rows};

// BtnWidth and BtnHeight have a floor of 10, BtnEdge is held to 1..2, Rows and Columns to at least
// 1, and Border and BtnSpacing take any byte.
TEST(Grid, WritesClamp) {
  const struct {
    const Property& p;
    Byte in, out;
  } cases[] = {
      {kBorder, 0, 0},     {kBorder, 255, 255},  {kBtnSpacing, 0, 0}, {kBtnSpacing, 255, 255},
      {kBtnWidth, 0, 10},  {kBtnWidth, 9, 10},   {kBtnWidth, 10, 10}, {kBtnWidth, 255, 255},
      {kBtnHeight, 9, 10}, {kBtnHeight, 10, 10}, {kBtnEdge, 0, 1},    {kBtnEdge, 2, 2},
      {kBtnEdge, 3, 2},    {kBtnEdge, 255, 2},   {kRows, 0, 1},       {kColumns, 0, 1},
  };
  for (const auto& c : cases) {
    // A fresh control on a large host for each case, so no clamp depends on an earlier write or on
    // the parent's size.
    TestHost host(600, 600);
    TKivArrayBtn btn(nullptr);
    btn.SetParent(&host);
    c.p.write(btn, c.in);
    EXPECT_EQ(c.p.read(btn), c.out) << c.p.name << " := " << int(c.in);
  }
}

// The grid holds at most 48 buttons; a write that would pass that sets the other dimension to 1:
// Rows 7 with 7 columns makes 49, so columns drop to 1, while Rows 8 with 6 columns makes exactly
// 48 and both stay.
TEST(Grid, OversizedGridCollapsesTheOtherDimension) {
  const struct {
    Byte rows, columns;  // before
    const Property& p;
    Byte v;
    Byte rows_after, columns_after;
  } cases[] = {
      {2, 2, kRows, 200, 48, 1}, {1, 7, kRows, 7, 7, 1},      {1, 7, kRows, 6, 6, 7},
      {1, 6, kRows, 8, 8, 6},    {2, 2, kColumns, 49, 1, 48}, {7, 1, kColumns, 7, 1, 7},
      {6, 1, kColumns, 8, 6, 8}, {2, 2, kRows, 0, 1, 2},
  };
  for (const auto& c : cases) {
    TKivArrayBtn btn(nullptr);
    btn.SetColumns(c.columns);
    btn.SetRows(c.rows);
    // Rows and columns packed into one number so the starting grid is asserted in a single check
    // before the write.
    ASSERT_EQ(btn.Rows() * 100 + btn.Columns(), c.rows * 100 + c.columns);
    c.p.write(btn, c.v);
    EXPECT_EQ(btn.Rows(), c.rows_after) << c.p.name << " := " << int(c.v);
    EXPECT_EQ(btn.Columns(), c.columns_after) << c.p.name << " := " << int(c.v);
    const int k = btn.Rows() * btn.Columns();
    // Every write resets the state bytes: exactly Rows * Columns buttons hold the default and the
    // rest read 0.
    for (int i = 0; i <= NoBtn; ++i) EXPECT_EQ(btn.StateByte(Byte(i)), i < k ? 0x50 : 0) << i;
  }
}

// Without border the control is just the buttons and one spacing: 40 + 5 + 40 = 85 by 30 + 5 + 30
// = 65.
TEST(Grid, BorderZeroMakesTheControlTheGrid) {
  TKivArrayBtn btn(nullptr);
  btn.SetBorder(0);
  EXPECT_EQ(btn.GetBtnRect(0), (TRect{0, 0, 40, 30}));
  EXPECT_EQ(btn.Width(), 85);
  EXPECT_EQ(btn.Height(), 65);
}

// Each write and the repaints it asks of the window: a change of size asks for the old and the
// new area, Width first; BtnShape invalidates; BtnEdge draws every button at once instead.
TEST(Grid, WritesAskForRepaintsOnlyWhenSomethingChanged) {
  ArrayBtnRig rig;
  auto& btn = rig.btn;
  const auto& inv = rig.host.Invalidated();
  rig.host.ClearRecord();
  btn.SetBorder(5);
  EXPECT_EQ(inv,
            (std::vector<TRect>{{0, 0, 105, 85}, {0, 0, 95, 85}, {0, 0, 95, 85}, {0, 0, 95, 75}}));
  rig.host.ClearRecord();
  btn.SetBtnWidth(50);
  // Width becomes 5 + 50 + 5 + 50 + 5 = 115.
  EXPECT_EQ(inv, (std::vector<TRect>{{0, 0, 95, 75}, {0, 0, 115, 75}}));
  rig.host.ClearRecord();
  btn.SetBorder(5);  // the values it already has: no change of size, no repaint
  btn.SetBtnWidth(50);
  btn.SetBtnSpacing(5);
  EXPECT_TRUE(inv.empty());
  btn.PressBtn(1);
  rig.log.Clear();
  btn.SetRows(2);  // the current value: buttons are reset, nothing else
  EXPECT_TRUE(inv.empty());
  EXPECT_EQ(btn.GetBtnStatus(1), stFlat);
  EXPECT_EQ(rig.Take(), "");
  btn.SetBtnShape(bsFlat);
  EXPECT_EQ(inv, (std::vector<TRect>{btn.BoundsRect()}));
  EXPECT_EQ(btn.BtnShape(), bsFlat);
  rig.host.ClearRecord();
  // The edge write paints the four buttons straight away, so nothing is invalidated and the log
  // shows one paint per button.
  btn.SetBtnEdge(2);
  EXPECT_TRUE(inv.empty());
  EXPECT_EQ(rig.Take(), "paint 0 stFlat | paint 1 stFlat | paint 2 stFlat | paint 3 stFlat");
}

// Replays a loader's property order: direct Width and Height hold until a grid write recomputes
// the size from the grid.
TEST(Grid, LoaderOrderOfToolRow) {
  TestHost host(800, 100);
  TKivArrayBtn btn(nullptr);
  btn.SetParent(&host);
  std::vector<std::pair<int, int>> sizes;
  const auto step = [&](auto write) {
    write();
    sizes.emplace_back(btn.Width(), btn.Height());
  };
  step([&] { btn.SetLeft(8); });
  step([&] { btn.SetTop(8); });
  step([&] { btn.SetWidth(740); });
  step([&] { btn.SetHeight(50); });
  // Border 5 recomputes from the 40 x 30 default buttons: 95 x 75, dropping the 740 x 50 just set.
  step([&] { btn.SetBorder(5); });
  step([&] { btn.SetBtnHeight(40); });
  step([&] { btn.SetBtnWidth(100); });
  step([&] { btn.SetBtnEdge(2); });
  // Seven columns of 100 with six spacings: 5 + 700 + 30 + 5 = 740; the single row then gives 5 +
  // 40 + 5 = 50.
  step([&] { btn.SetColumns(7); });
  step([&] { btn.SetRows(1); });
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{105, 85},
                                                     {105, 85},
                                                     {740, 85},
                                                     {740, 50},
                                                     {95, 75},
                                                     {95, 95},
                                                     {215, 95},
                                                     {215, 95},
                                                     {740, 95},
                                                     {740, 50}}));
  EXPECT_EQ(btn.BoundsRect(), (TRect{8, 8, 748, 58}));
}

// A direct size leaves the button rectangles and hit testing as the grid places them, outside the
// control's 300 x 20 bounds.
TEST(Grid, DirectSizeStandsUntilTheNextGridWrite) {
  TKivArrayBtn btn(nullptr);
  btn.SetWidth(300);
  btn.SetHeight(20);
  const TRect r = btn.GetBtnRect(3);
  EXPECT_EQ(r, (TRect{55, 45, 95, 75}));
  EXPECT_EQ(btn.HitTest(r.Left + 2, r.Top + 2), 3);  // the grid's geometry, not the control's size
  // Even a write of the value already held recomputes the size from the grid, back to 105 x 85.
  btn.SetBtnSpacing(5);
  EXPECT_EQ(btn.Width(), 105);
  EXPECT_EQ(btn.Height(), 85);
}

TEST(Grid, ModeAndGroupWritesTouchOnlyTheirBits) {
  TKivArrayBtn btn(nullptr);
  btn.PressBtn(0);  // no window: the status changes, nothing is drawn
  btn.SetBtnMode(0, bmToggle);
  btn.SetBtnGroup(0, 15);
  EXPECT_EQ(btn.StateByte(0), 0xAF);
  btn.SetBtnMode(1, bmPush);
  EXPECT_EQ(btn.StateByte(1), 0x40);
  // An unknown mode or a group past 15 throws std::invalid_argument and leaves the byte as it was,
  // checked below as 0x40.
  EXPECT_THROW(btn.SetBtnMode(1, TBtnMode(3)), std::invalid_argument);
  try {
    btn.SetBtnGroup(1, 16);
    ADD_FAILURE() << "group 16 accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Button group 16 is not 0 to 15");
  }
  EXPECT_EQ(btn.StateByte(1), 0x40);
  // Numbers outside the four buttons ignore mode and group writes and still read 0.
  for (int n : {4, 47, 48, 49, 255}) {
    btn.SetBtnMode(Byte(n), bmToggle);
    btn.SetBtnGroup(Byte(n), 3);
    EXPECT_EQ(btn.StateByte(Byte(n)), 0) << n;
  }
  // Writing the current column count still resets both bytes to the default, wiping mode and
  // group.
  btn.SetColumns(2);
  EXPECT_EQ(btn.StateByte(0), 0x50);
  EXPECT_EQ(btn.StateByte(1), 0x50);
}

TEST(Grid, NumbersBeyondTheArrayReadAsHidden) {
  TKivArrayBtn btn(nullptr);
  for (int n = 49; n <= 255; ++n) {
    EXPECT_EQ(btn.GetBtnStatus(Byte(n)), stHidden);
    EXPECT_EQ(btn.GetBtnMode(Byte(n)), bmPush);
    EXPECT_EQ(btn.GetBtnGroup(Byte(n)), 0);
  }
}

// After SetColumns(1) the grid is 2 x 1 and button 3 no longer exists, so the later release raises
// no change and only the leave is logged.
TEST(Grid, GridWriteForgetsHotAndArmedButtons) {
  ArrayBtnRig rig;
  rig.btn.SetBtnMode(3, bmPush);
  rig.MoveTo(3);
  rig.btn.MouseDown(mbLeft, 0, 0, 0);
  ASSERT_EQ(rig.btn.HotBtn(), 3);
  ASSERT_EQ(rig.btn.ReleaseBtnNr(), 3);
  rig.btn.SetColumns(1);
  EXPECT_EQ(rig.btn.HotBtn(), NoBtn);
  EXPECT_EQ(rig.btn.ReleaseBtnNr(), NoBtn);
  rig.log.Clear();
  rig.btn.MouseUp(mbLeft, 0, 0, 0);
  rig.btn.MouseLeave();
  EXPECT_EQ(rig.Take(), "leave");
  EXPECT_EQ(rig.btn.StateByte(3), 0);
}

// Without a window every state change completes and nothing is drawn; the BtnEdge write keeps
// the platform's error, after storing its value.
TEST(Grid, WithoutWindowStatesChangeAndNothingIsDrawn) {
  // Two ways of having no window: no parent at all, or a parent that has no store; only the placed
  // control logs the cursor change.
  for (bool placed : {false, true}) {
    ArrayBtnRig rig;
    auto& btn = rig.btn;
    btn.SetName("tools");
    if (placed)
      rig.host.SetHasStore(false);
    else
      btn.SetParent(nullptr);
    rig.ObserveCanvas();
    rig.MoveTo(1);
    btn.MouseDown(mbRight, 0, 0, 0);
    EXPECT_EQ(btn.GetBtnStatus(1), stDown);
    btn.PressBtn(2);
    EXPECT_EQ(btn.GetBtnStatus(1), stFlat);
    EXPECT_EQ(btn.GetBtnStatus(2), stDown);
    btn.ReleaseBtn(2);
    EXPECT_EQ(btn.GetBtnStatus(2), stFlat);
    btn.MouseLeave();
    EXPECT_EQ(rig.Take(), placed ? "Cursor=-21 | change 1 stDown mbRight | leave"
                                 : "change 1 stDown mbRight | leave");
    try {
      // Seven clamps to 2 and is stored before the drawing throws EInvalidOperation, which names
      // the control.
      btn.SetBtnEdge(7);
      ADD_FAILURE() << "BtnEdge drew without a window";
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Control 'tools' has no parent window");
    }
    EXPECT_EQ(btn.BtnEdge(), 2);
    EXPECT_TRUE(rig.host.Drawn().empty());
  }
}
