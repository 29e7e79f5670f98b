#pragma once
// The offscreen host as the control tests use it, and what they read it with.

#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/ui/offscreen_host.h"

// The host recording every request that the controls make, its pixels at first in a colour that
// no control draws, its font a named one.
class TestHost : public kiv::OffscreenHost {
 public:
  explicit TestHost(std::int32_t width = 200, std::int32_t height = 150,
                    kiv::TColor color = kiv::clBtnFace, std::int32_t scale = 1);
};

// Collects canvas calls and any line a test adds, in order.
class CallLog : public kiv::CanvasObserver {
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
std::string Map(const kiv::Bitmap& bitmap, const kiv::TRect& area,
                std::initializer_list<std::pair<kiv::TColor, char>> legend);
