/*
 * Sets up the recording test host with a fixed font, and gives two text views for checks: call-log
 * lines filtered by prefix, and an ASCII map of bitmap pixels.
 */
#include "tests/support/test_host.h"

using namespace kiv;

TestHost::TestHost(std::int32_t width, std::int32_t height, TColor color, std::int32_t scale)
    : OffscreenHost(width, height, color, 0x00123456, scale) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-13);
  font.SetCharset(ANSI_CHARSET);
  SetFont(font);
  SetRecording(true);
}

std::string CallLog::Text() const {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

std::vector<std::string> CallLog::Only(std::initializer_list<std::string_view> prefixes) const {
  std::vector<std::string> out;
  for (const auto& l : lines)
    for (auto p : prefixes)
      if (std::string_view(l).substr(0, p.size()) == p) {
        out.push_back(l);
        break;
      }
  return out;
}

std::string Map(const Bitmap& bitmap, const TRect& area,
                std::initializer_list<std::pair<TColor, char>> legend) {
  std::string s;
  // Right and Bottom are excluded: {0,0,3,2} gives two rows of three characters.
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      char ch = '?';
      for (const auto& [c, k] : legend)
        if (ColorToRGB(c) == bitmap.Pixel(x, y)) {
          ch = k;
          break;
        }
      s += ch;
    }
    s += '\n';
  }
  return s;
}
