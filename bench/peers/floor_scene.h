// The scene of the floor program as rectangles of one colour each, painted in order: what it
// puts on the screen at start, and what `xwatch floor` expects to read back from its window.
// Same geometry as the other comparison programs: a 762 x 595 window, a row of seven 100 x 40
// tool button faces, a text panel with a one-pixel frame.
#pragma once

#include <cstdint>

namespace floor_scene {

constexpr int kWidth = 762;
constexpr int kHeight = 595;
constexpr int kButtons = 7;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 40;
constexpr std::uint32_t kBackground = 0xF0F0F0;
constexpr std::uint32_t kFace = 0xC0C0C0;
// The face under the pointer; a colour no other part of the scene has.
constexpr std::uint32_t kHotFace = 0xE8E8E8;
constexpr std::uint32_t kPanelFrame = 0x800000;
constexpr std::uint32_t kPanel = 0xFFFFE0;

struct Rect {
  int x, y, w, h;
};

constexpr Rect ButtonRect(int n) { return {13 + 105 * n, 13, kButtonWidth, kButtonHeight}; }
constexpr Rect kPanelOuter{120, 72, 625, 500};
constexpr Rect kPanelInner{121, 73, 623, 498};

// The button at a point of the window, or -1.
constexpr int HitTest(int x, int y) {
  for (int n = 0; n < kButtons; ++n) {
    const Rect r = ButtonRect(n);
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return n;
  }
  return -1;
}

// The colour the scene has at a point with button `hot` highlighted (-1: none).
constexpr std::uint32_t ColourAt(int x, int y, int hot) {
  const auto inside = [](Rect r, int px, int py) {
    return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
  };
  if (inside(kPanelInner, x, y)) return kPanel;
  if (inside(kPanelOuter, x, y)) return kPanelFrame;
  const int n = HitTest(x, y);
  if (n >= 0) return n == hot ? kHotFace : kFace;
  return kBackground;
}

static_assert(ColourAt(400, 300, -1) == kPanel && ColourAt(20, 30, -1) == kFace);
static_assert(ColourAt(20, 30, 0) == kHotFace && ColourAt(120, 72, -1) == kPanelFrame);

}  // namespace floor_scene
