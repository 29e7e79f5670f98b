#include "platform/ui/window_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv {}
using namespace kiv;

namespace {

struct FakeWindow {
  char name;
  TRect bounds;
  bool minimised = false;
  TRect ScreenBounds() const { return bounds; }
};

std::string Names(const WindowStack<FakeWindow>& stack) {
  std::string names;
  for (const FakeWindow* w : stack.Windows()) names += w->name;
  return names;
}

// Three windows: a large one, a second overlapping its right half, and a third apart.
class WindowStackTest : public ::testing::Test {
 protected:
  FakeWindow a{'a', {0, 0, 100, 100}};
  FakeWindow b{'b', {50, 0, 150, 100}};
  FakeWindow c{'c', {300, 300, 310, 310}};
  WindowStack<FakeWindow> stack;
};

TEST_F(WindowStackTest, RaiseAndRemoveKeepTheOrderOfShowing) {
  EXPECT_EQ(stack.Top(), nullptr);
  stack.Raise(a);
  stack.Raise(b);
  stack.Raise(c);
  EXPECT_EQ(Names(stack), "abc");
  stack.Raise(a);  // raising a window in the stack moves it, never doubles it
  EXPECT_EQ(Names(stack), "bca");
  EXPECT_EQ(stack.Top(), &a);
  stack.Remove(c);
  stack.Remove(c);  // a window not in the stack changes nothing
  EXPECT_EQ(Names(stack), "ba");
  EXPECT_FALSE(stack.Contains(c));
  EXPECT_TRUE(stack.Contains(b));
}

// The window under a point: the topmost whose client area holds it, right and bottom edges
// outside.
TEST_F(WindowStackTest, TheTopmostWindowUnderAPoint) {
  stack.Raise(a);
  stack.Raise(b);
  stack.Raise(c);
  const struct {
    TPoint at;
    char expected;  // 0 for none
  } cases[] = {
      {{10, 10}, 'a'}, {{50, 10}, 'b'}, {{99, 99}, 'b'},   {{149, 99}, 'b'},  {{150, 10}, 0},
      {{100, 100}, 0}, {{-1, 0}, 0},    {{300, 300}, 'c'}, {{309, 309}, 'c'}, {{310, 309}, 0},
  };
  for (const auto& k : cases) {
    const FakeWindow* w = stack.At(k.at);
    EXPECT_EQ(w ? w->name : 0, k.expected) << k.at.X << ", " << k.at.Y;
  }
  stack.Raise(a);
  EXPECT_EQ(stack.At({60, 10}), &a) << "raised over b";
  stack.Remove(a);
  EXPECT_EQ(stack.At({10, 10}), nullptr) << "a removed";
}

TEST_F(WindowStackTest, WindowsThatDoNotCountAreSeenThrough) {
  stack.Raise(a);
  stack.Raise(b);
  b.minimised = true;
  const auto shown = [](const FakeWindow& w) { return !w.minimised; };
  EXPECT_EQ(stack.At({60, 10}, shown), &a);
  EXPECT_EQ(stack.At({120, 10}, shown), nullptr);
  EXPECT_EQ(stack.At({60, 10}), &b);
}

}  // namespace
