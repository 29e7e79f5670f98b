#pragma once
// The device scale of a window system's screen: how many device pixels each logical pixel takes,
// a whole number from 1 to MaxScale. The backends choose it once, at start, from what the screen
// reports of its density, lowered until the program's main window fits the screen's work area;
// the program may name it instead.

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kiv {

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

// The density that a resource's text gives, or 0 when the text is absent or not a plain decimal
// number: digits with an optional fraction ("192", "144.5"), blanks around them allowed. Exponents,
// signs, "inf", "nan" and hexadecimal forms are no density at all.
inline double DpiOfText(const char* text) {
  if (!text) return 0;
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text;
  while (blank(*p)) ++p;
  const char* begin = p;
  while (digit(*p)) ++p;
  if (p == begin) return 0;
  if (*p == '.') {
    const char* fraction = ++p;
    while (digit(*p)) ++p;
    if (p == fraction) return 0;
  }
  const char* end = p;
  while (blank(*p)) ++p;
  if (*p != '\0') return 0;
  double dpi = 0;
  const auto [stop, error] = std::from_chars(begin, end, dpi, std::chars_format::fixed);
  // Only a value past a double's range fails here, and that is no density either.
  return error == std::errc() && stop == end ? dpi : 0;
}

// The largest scale from 1 to `wanted` at which a window of width x height logical pixels fits in
// room_width x room_height device pixels; 1 when not even that fits, since nothing is smaller.
constexpr std::int32_t FittingScale(std::int32_t wanted, std::int32_t width, std::int32_t height,
                                    std::int32_t room_width, std::int32_t room_height) {
  std::int32_t scale = wanted < 1 ? 1 : wanted > MaxScale ? MaxScale : wanted;
  while (scale > 1 &&
         (std::int64_t(width) * scale > room_width || std::int64_t(height) * scale > room_height))
    --scale;
  return scale;
}
static_assert(FittingScale(2, 762, 595, 1920, 1080) == 1 &&
              FittingScale(2, 762, 595, 3840, 2160) == 2);
static_assert(FittingScale(3, 762, 595, 320, 200) == 1 && FittingScale(3, 100, 100, 300, 300) == 3);

// The one line that says why a backend took a smaller scale than the screen's density asked
// for: "the screen's density asks for scale 2, but the main window (762 x 595) fits the work area
// (1920 x 1080) only at scale 1".
inline std::string FittedScaleNote(std::int32_t wanted, std::int32_t chosen, std::int32_t width,
                                   std::int32_t height, std::int32_t room_width,
                                   std::int32_t room_height) {
  const auto n = [](std::int32_t v) { return std::to_string(v); };
  return "the screen's density asks for scale " + n(wanted) + ", but the main window (" + n(width) +
         " x " + n(height) + ") fits the work area (" + n(room_width) + " x " + n(room_height) +
         ") only at scale " + n(chosen);
}

// A device coordinate in logical pixels: the logical pixel that holds it, also left of or above
// the origin (a captured pointer outside the window).
constexpr std::int32_t ToLogical(std::int32_t device, std::int32_t scale) {
  return device >= 0 ? device / scale : -((-device + scale - 1) / scale);
}
static_assert(ToLogical(3, 2) == 1 && ToLogical(-1, 2) == -1 && ToLogical(-2, 2) == -1);

}  // namespace kiv
