#pragma once
// The platform's value types: bytes, colours, points and rectangles.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>

namespace kiv {

using Byte = std::uint8_t;

// A colour laid out 0x00BBGGRR (red in the low byte), or a system colour: a value with the top
// byte set, resolved through one table by ColorToRGB.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clOlive = 0x00008080;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clTeal = 0x00808000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clWhite = 0x00FFFFFF;

// System colours. Their values only name a slot of the system table.
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;

// The RGB value of a colour: a system colour through the table, any other as it is.
TColor ColorToRGB(TColor color);

constexpr Byte GetRValue(TColor c) { return Byte(c); }
constexpr Byte GetGValue(TColor c) { return Byte(c >> 8); }
constexpr Byte GetBValue(TColor c) { return Byte(c >> 16); }
constexpr TColor RGB(Byte r, Byte g, Byte b) {
  return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

// Sums and differences of coordinates that come from outside (a pointer far off the screen, a
// window placed far away) stay at the ends of 32 bits instead of overflowing.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX));
}
constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) - b, INT32_MIN, INT32_MAX));
}
constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) * b, INT32_MIN, INT32_MAX));
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom lie just outside the area.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  constexpr std::int32_t Width() const { return Right - Left; }
  constexpr std::int32_t Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  constexpr TRect Offset(std::int32_t dx, std::int32_t dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return {l, t, r, b};
}

// The device pixels of a logical rectangle at `scale` device pixels per logical pixel. The caller
// keeps the result within 32 bits (a rectangle already cut to a bitmap's logical size does).
constexpr TRect ScaleRect(const TRect& r, std::int32_t scale) {
  return {r.Left * scale, r.Top * scale, r.Right * scale, r.Bottom * scale};
}

// The common area of two rectangles; empty rectangles come out with IsEmpty() true.
constexpr TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

inline std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TPoint& p) {
  return os << "(" << p.X << ", " << p.Y << ")";
}

}  // namespace kiv
