#pragma once
// The program's shown windows in the order they were shown or raised, bottom to top. Without a
// window manager, or with one that keeps its word, that is their stacking on the screen, and so it
// decides which window is under a point where the window system does not say. Each backend keeps
// one of its own windows: W tells where its client area is on the screen, in logical pixels,
// through ScreenBounds().

#include <algorithm>
#include <vector>

#include "platform/graphics/types.h"

namespace kiv {

template <class W> class WindowStack {
 public:
  // Puts the window on top, whether it was in the stack or not (shown, or raised).
  void Raise(W& w) {
    std::erase(windows_, &w);
    windows_.push_back(&w);
  }
  // Takes the window out (hidden, or gone); the others keep their order.
  void Remove(const W& w) { std::erase(windows_, &w); }
  bool Contains(const W& w) const {
    return std::find(windows_.begin(), windows_.end(), &w) != windows_.end();
  }

  // The topmost window whose client area holds the point and that `counts` accepts (a backend may
  // leave out minimised windows); null when none.
  template <class Counts> W* At(TPoint p, Counts counts) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (counts(**it) && (*it)->ScreenBounds().Contains(p.X, p.Y)) return *it;
    return nullptr;
  }
  W* At(TPoint p) const {
    return At(p, [](const W&) { return true; });
  }

  const std::vector<W*>& Windows() const { return windows_; }  // bottom to top
  W* Top() const { return windows_.empty() ? nullptr : windows_.back(); }

 private:
  std::vector<W*> windows_;
};

}  // namespace kiv
