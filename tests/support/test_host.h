#pragma once
// A bare window for tests: one backing store, with every request that the controls make of it
// recorded.

#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/ui/control.h"

class TestHost : public ControlParent {
 public:
  explicit TestHost(std::int32_t width = 200, std::int32_t height = 150, TColor color = clBtnFace);

  Bitmap* BackingStore() override { return has_store ? &bitmap : nullptr; }
  void InvalidateArea(const TRect& area) override { invalidated.push_back(area); }
  void AreaDrawn(const TRect& area) override { drawn.push_back(area); }
  void CursorChanged(TControl& control) override { cursors.push_back(control.Cursor()); }
  TColor ParentColorValue() const override { return color; }
  const TFont& ParentFontValue() const override { return font; }

  // A full repaint of one control, as the event loop does it.
  void Repaint(TControl& control) { control.PaintArea(control.ClientRect()); }

  Bitmap bitmap;
  bool has_store = true;
  TColor color;
  TFont font;
  std::vector<TRect> invalidated;
  std::vector<TRect> drawn;
  std::vector<TCursor> cursors;
};

// Collects canvas calls and any line a test adds, in order.
class CallLog : public CanvasObserver {
 public:
  void OnCanvasCall(std::string_view call) override { lines.emplace_back(call); }
  void Add(std::string line) { lines.push_back(std::move(line)); }
  // The lines joined with "\n", each ending in "\n".
  std::string Text() const;
  // Only the lines that start with one of the prefixes.
  std::vector<std::string> Only(std::initializer_list<std::string_view> prefixes) const;
  void Clear() { lines.clear(); }

  std::vector<std::string> lines;
};

// An ASCII picture of an area of a bitmap: each pixel becomes the character of its colour in the
// legend, or '?' for a colour that it does not list. Rows end in "\n".
std::string Map(const Bitmap& bitmap, const TRect& area,
                std::initializer_list<std::pair<TColor, char>> legend);
