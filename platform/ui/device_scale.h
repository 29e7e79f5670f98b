#pragma once
// The device scale of a window system's screen: how many device pixels each logical pixel takes,
// a whole number from 1 to MaxScale. The backends choose it once, at start, from what the screen
// reports of its density; the program may name it instead.

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

constexpr std::int32_t MaxScale = 3;
// The scale, when it is one; else std::invalid_argument naming WHAT ("screen scale 4 out of
// range 1 to 3").
inline std::int32_t CheckedScale(std::int32_t scale, const char* what = "scale") {
  if (scale < 1 || scale > MaxScale)
    throw std::invalid_argument(std::string(what) + " " + std::to_string(scale) +
                                " out of range 1 to " + std::to_string(MaxScale));
  return scale;
}

// The density that a scale of 1 stands for, in dots per inch.
constexpr double BaseDpi = 96.0;

// The nearest whole multiple of 96 dpi, at least 1 and at most MaxScale. A density that is not
// known (0, negative or not a number) is the base one.
inline std::int32_t ScaleForDpi(double dpi) {
  if (!(dpi > 0)) return 1;
  const double nearest = std::round(dpi / BaseDpi);
  if (nearest < 1) return 1;
  if (nearest > MaxScale) return MaxScale;
  return std::int32_t(nearest);
}

// The density that a resource's text gives ("192", "192.0", blanks around it), or 0 when the text
// is absent or no number.
inline double DpiOfText(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  const double dpi = std::strtod(text, &end);
  if (end == text) return 0;
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  return *end == '\0' ? dpi : 0;
}

// A device coordinate in logical pixels: the logical pixel that holds it, also left of or above
// the origin (a captured pointer outside the window).
constexpr std::int32_t ToLogical(std::int32_t device, std::int32_t scale) {
  return device >= 0 ? device / scale : -((-device + scale - 1) / scale);
}
static_assert(ToLogical(3, 2) == 1 && ToLogical(-1, 2) == -1 && ToLogical(-2, 2) == -1);
