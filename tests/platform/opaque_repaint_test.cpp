// A repaint leaves the form's colour out under opaque controls. Every case is painted twice, once
// with the controls opaque and once with none of them opaque (the form's colour everywhere, then
// the controls), over a backing store first filled with a colour that nothing paints: the two
// must agree in every pixel. A box that hides itself after it has drawn is not among them: its
// area then shows the form and the other boxes, as the repaint that hiding asks for will, where
// the reference keeps the hidden box's pixels until then.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"

using namespace kiv;

namespace {

constexpr TColor Stale = 0x00123456;  // what the store holds before the repaint

// What a handler of the first box does to another box while the repaint runs: Clear makes it
// draw a square only, and say so; Throw fails the repaint.
enum class Upset { None, Hide, Move, Clear, Throw };

struct Box {
  TRect bounds;
  bool opaque;  // covers its bounds; otherwise it draws one small square
  TColor color;
};

struct Case {
  const char* name;
  std::int32_t scale;
  TRect invalid;  // the area asked for, in the form's coordinates
  std::vector<Box> boxes;
  Upset upset = Upset::None;
  std::size_t upset_box = 0;  // the box the first box's handler changes
  bool upset_first = false;   // before the first box draws, not after
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The form's colour is not the store's colour, nor any box's.
Bitmap Painted(const Case& c, bool honour_opaque) {
  HeadlessBackend backend;
  backend.SetScale(c.scale);
  TForm form(nullptr);
  form.SetColor(clYellow);
  form.SetClientWidth(60);
  form.SetClientHeight(40);
  std::vector<TPaintBox*> boxes;
  bool armed = false;        // the upset comes in the repaint under test only
  std::vector<bool> covers;  // each box's drawing: all of it, or a square
  for (const Box& b : c.boxes) covers.push_back(b.opaque);
  for (const Box& b : c.boxes) {
    auto& box = static_cast<TPaintBox&>(form.InsertControl(std::make_unique<TPaintBox>(&form)));
    box.SetBounds(b.bounds.Left, b.bounds.Top, b.bounds.Width(), b.bounds.Height());
    box.SetOpaque(honour_opaque && b.opaque);
    boxes.push_back(&box);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    TPaintBox& box = *boxes[i];
    const Box b = c.boxes[i];
    const auto upset = [&c, &boxes, &armed, &covers, i] {
      if (i != 0 || !std::exchange(armed, false)) return;
      TPaintBox& other = *boxes[c.upset_box];
      switch (c.upset) {
        case Upset::None: break;
        case Upset::Hide: other.SetVisible(false); break;
        case Upset::Move: other.SetLeft(other.Left() + 7); break;
        case Upset::Clear:
          covers[c.upset_box] = false;
          other.SetOpaque(false);
          break;
        case Upset::Throw: throw std::runtime_error("paint failed");
      }
    };
    box.OnPaint = [&c, &box, &covers, upset, b, i](TObject*) {
      if (c.upset_first) upset();
      TCanvas& canvas = box.Canvas();
      canvas.SetBrushColor(b.color);
      if (covers[i]) {
        canvas.FillRect(box.ClientRect());
        canvas.SetPenColor(clBlack);
        canvas.MoveTo(0, 0);
        canvas.LineTo(box.Width(), box.Height());
      } else {
        canvas.FillRect({1, 1, 4, 4});
      }
      if (!c.upset_first) upset();
    };
  }
  form.AttachWindow(backend);
  form.RepaintDirty();
  Bitmap& store = *form.BackingStore();
  store.Fill(store.Bounds(), Stale);
  form.InvalidateArea(c.invalid);
  armed = true;
  if (c.upset == Upset::Throw)
    EXPECT_THROW(form.RepaintDirty(), std::runtime_error);
  else
    form.RepaintDirty();
  return store;
}

std::string Differences(const Bitmap& got, const Bitmap& want) {
  std::string s;
  int shown = 0;
  for (std::int32_t y = 0; y < want.Height(); ++y)
    for (std::int32_t x = 0; x < want.Width(); ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y) && shown++ < 5)
        s += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
  return s;
}

const TRect Whole{0, 0, 60, 40};

class OpaqueRepaint : public testing::TestWithParam<Case> {};

TEST_P(OpaqueRepaint, PaintsWhatTheFormsColourUnderEveryControlWould) {
  const Case& c = GetParam();
  const Bitmap got = Painted(c, true), want = Painted(c, false);
  ASSERT_EQ(got.Bounds(), want.Bounds());
  EXPECT_EQ(Differences(got, want), "");
}

std::vector<Box> ManyOpaque(int n) {
  std::vector<Box> boxes;
  for (int i = 0; i < n; ++i)
    boxes.push_back({{2 + 5 * i, 2 + 3 * (i % 4), 6 + 5 * i, 30}, true, TColor(0x000020 * i)});
  return boxes;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OpaqueRepaint,
    testing::Values(Case{"none", 1, Whole, {}},
                    Case{"one_inside", 1, Whole, {{{10, 5, 40, 30}, true, clRed}}},
                    Case{"touching_every_edge", 1, Whole, {{{0, 0, 60, 40}, true, clRed}}},
                    Case{"past_the_edges", 1, Whole, {{{-5, 30, 70, 50}, true, clRed}}},
                    Case{"side_by_side_and_overlapping",
                         1,
                         Whole,
                         {{{5, 5, 25, 20}, true, clRed},
                          {{25, 10, 45, 35}, true, clLime},
                          {{40, 2, 55, 15}, true, clBlue}}},
                    Case{"clear_over_opaque",
                         1,
                         Whole,
                         {{{5, 5, 40, 30}, true, clRed}, {{20, 10, 50, 35}, false, clBlue}}},
                    Case{"opaque_over_clear",
                         1,
                         Whole,
                         {{{5, 5, 40, 30}, false, clBlue}, {{20, 10, 50, 35}, true, clRed}}},
                    Case{
                        "part_of_the_window", 1, {15, 8, 33, 22}, {{{10, 5, 40, 30}, true, clRed}}},
                    Case{"more_opaque_than_are_left_out", 1, Whole, ManyOpaque(11)},
                    Case{"scale_2", 2, {3, 3, 50, 37}, {{{10, 5, 40, 30}, true, clRed}}},
                    Case{"scale_3", 3, Whole, ManyOpaque(3)},
                    Case{"a_handler_hides_a_later_box",
                         1,
                         Whole,
                         {{{0, 0, 8, 8}, false, clBlue}, {{10, 5, 40, 30}, true, clRed}},
                         Upset::Hide,
                         1},
                    Case{"a_handler_moves_a_later_box",
                         1,
                         Whole,
                         {{{0, 0, 8, 8}, false, clBlue}, {{10, 5, 40, 30}, true, clRed}},
                         Upset::Move,
                         1},
                    Case{"a_handler_makes_a_later_box_clear",
                         1,
                         Whole,
                         {{{0, 0, 8, 8}, false, clBlue}, {{10, 5, 40, 30}, true, clRed}},
                         Upset::Clear,
                         1},
                    Case{"an_opaque_box_hides_itself_before_it_draws",
                         1,
                         Whole,
                         {{{10, 5, 40, 30}, true, clRed}, {{20, 10, 50, 35}, true, clLime}},
                         Upset::Hide,
                         0,
                         true},
                    Case{"an_opaque_box_moves_itself_before_it_draws",
                         1,
                         Whole,
                         {{{10, 5, 40, 30}, true, clRed}},
                         Upset::Move,
                         0,
                         true},
                    Case{"an_opaque_box_throws_before_it_draws",
                         1,
                         Whole,
                         {{{10, 5, 40, 30}, true, clRed}, {{30, 20, 55, 38}, true, clLime}},
                         Upset::Throw,
                         0,
                         true},
                    Case{"a_clear_box_throws_before_an_opaque_one_draws",
                         1,
                         Whole,
                         {{{0, 0, 8, 8}, false, clBlue}, {{10, 5, 40, 30}, true, clRed}},
                         Upset::Throw}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
