#include "platform/graphics/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/graphics/pixel_rows.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kiv {

// Every figure is a region of whole pixels, described row by row as one span per row, so that
// drawing is a run of std::fill calls and the same integer tests give the same pixels on every
// machine. The region of an ellipse is exact: pixel (x, y) of bounds W x H lies inside when its
// centre satisfies (2x+1-(X1+X2))^2 H^2 + (2y+1-(Y1+Y2))^2 W^2 <= W^2 H^2, which makes every
// figure symmetric in both axes.

namespace raster {
namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
__extension__ using u128 = unsigned __int128;

// Pens wider than this draw as this; it bounds the work of a call whatever its arguments.
constexpr i64 kMaxPen = 1024;
// Figures are computed on bounds clamped to this range, so that the ellipse test fits in 128 bits.
constexpr i64 kMaxCoord = i64(1) << 30;

i64 PenOf(std::int32_t width) { return std::clamp<i64>(width, 1, kMaxPen); }

// Collects the bounding box of what a call painted.
struct Damage {
  i64 left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  void Add(i64 l, i64 t, i64 r, i64 b) {
    if (!any) {
      left = l, top = t, right = r, bottom = b;
      any = true;
      return;
    }
    left = std::min(left, l), top = std::min(top, t);
    right = std::max(right, r), bottom = std::max(bottom, b);
  }
  TRect Rect() const {
    if (!any) return {};
    return {std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)};
  }
};

// Paints columns l..r-1 of row y (bitmap coordinates), clipped.
void Span(const Target& t, i64 y, i64 l, i64 r, PixelValue v, Damage& d) {
  if (y < t.clip.Top || y >= t.clip.Bottom) return;
  l = std::max<i64>(l, t.clip.Left);
  r = std::min<i64>(r, t.clip.Right);
  if (l >= r) return;
  FillPixels(t.bitmap.Row(std::int32_t(y)) + l, std::size_t(r - l), v);
  d.Add(l, y, r, y + 1);
}

// Paints columns l..r-1 of rows top..bottom-1 (bitmap coordinates), clipped, as one rectangle.
TRect Block(const Target& t, i64 l, i64 top, i64 r, i64 bottom, PixelValue v) {
  l = std::max<i64>(l, t.clip.Left), r = std::min<i64>(r, t.clip.Right);
  top = std::max<i64>(top, t.clip.Top), bottom = std::min<i64>(bottom, t.clip.Bottom);
  if (l >= r || top >= bottom) return {};
  const TRect a{std::int32_t(l), std::int32_t(top), std::int32_t(r), std::int32_t(bottom)};
  FillPixelRect(t.bitmap.Row(a.Top) + a.Left, t.bitmap.Stride(), std::size_t(r - l),
                std::size_t(bottom - top), v);
  return a;
}

// Paints rows t..b-1 of column x (bitmap coordinates), clipped.
void Column(const Target& tg, i64 x, i64 t, i64 b, PixelValue v, Damage& d) {
  if (x < tg.clip.Left || x >= tg.clip.Right) return;
  t = std::max<i64>(t, tg.clip.Top);
  b = std::min<i64>(b, tg.clip.Bottom);
  if (t >= b) return;
  for (i64 y = t; y < b; ++y) tg.bitmap.Row(std::int32_t(y))[x] = v;
  d.Add(x, t, x + 1, b);
}

u64 Isqrt(u64 v) {
  // A double holds the root of small values closely enough; the loops below make it exact.
  u64 m =
      v < (u64(1) << 52) ? u64(std::sqrt(double(v))) : u64(std::sqrt(static_cast<long double>(v)));
  while (u128(m) * m > v) --m;
  while (u128(m + 1) * (m + 1) <= v) ++m;
  return m;
}

// ---------------------------------------------------------------------------------------------
// Lines.

// The minor offset at step i of a line that moves `minor` across `major` steps, rounded to the
// nearest pixel with halves going back toward the start: floor((2 minor i + major - 1) / 2 major).
// It keeps minor i as q major + s, so that a step costs no division; the first product is split
// so that nothing overflows for any 32-bit end points.
struct MinorStep {
  MinorStep(u64 major, u64 minor, u64 i) : major_(major), minor_(minor) {
    const u64 p = minor * i;  // both below 2^32
    q_ = p / major, s_ = p % major;
  }
  i64 Offset() const { return i64(q_ + (2 * s_ > major_)); }
  void Forward() {
    s_ += minor_;
    if (s_ >= major_) s_ -= major_, ++q_;
  }
  void Back() {
    if (s_ < minor_) s_ += major_, --q_;
    s_ -= minor_;
  }

 private:
  u64 major_, minor_, q_, s_;
};

}  // namespace

TRect FillRect(const Target& t, const TRect& r, TColor rgb) {
  // Shifted in 64 bits and cut to the clip, so that no edge overflows on the way.
  const auto edge = [](i64 v, i64 origin, i64 lo, i64 hi) {
    return std::int32_t(std::clamp(v + origin, lo, hi));
  };
  const TRect a{edge(r.Left, t.origin.X, t.clip.Left, t.clip.Right),
                edge(r.Top, t.origin.Y, t.clip.Top, t.clip.Bottom),
                edge(r.Right, t.origin.X, t.clip.Left, t.clip.Right),
                edge(r.Bottom, t.origin.Y, t.clip.Top, t.clip.Bottom)};
  if (a.IsEmpty()) return {};
  // The clip lies within the bitmap, so the area needs no second cut.
  FillPixelRect(t.bitmap.Row(a.Top) + a.Left, t.bitmap.Stride(), std::size_t(a.Right - a.Left),
                std::size_t(a.Bottom - a.Top), t.bitmap.PixelOf(rgb));
  return a;
}

namespace {

// Draws a line; `fast` lets a horizontal or vertical line be one rectangle, and a line inside the
// clip be drawn without clipping (the stepped, clipped path below gives the same pixels, a column
// or row at a time).
TRect DrawLine(const Target& t, TPoint from, TPoint to, std::int32_t width, TColor rgb, bool fast) {
  if (from == to) return {};
  const PixelValue v = t.bitmap.PixelOf(rgb);
  const i64 w = PenOf(width);
  const i64 lo = (w - 1) / 2, hi = w / 2;  // a point becomes the run -lo..+hi across the line
  const i64 ox = t.origin.X, oy = t.origin.Y;
  const i64 fx = from.X + ox, fy = from.Y + oy, tx = to.X + ox, ty = to.Y + oy;
  const bool x_major = std::abs(tx - fx) >= std::abs(ty - fy);

  // Work in (major, minor) coordinates, from the end with the smaller major coordinate.
  i64 a_mj = x_major ? fx : fy, a_mn = x_major ? fy : fx;
  i64 b_mj = x_major ? tx : ty, b_mn = x_major ? ty : tx;
  if (b_mj < a_mj) std::swap(a_mj, b_mj), std::swap(a_mn, b_mn);
  const u64 major = u64(b_mj - a_mj);
  const i64 dir = b_mn >= a_mn ? 1 : -1;
  const u64 minor = u64((b_mn - a_mn) * dir);
  const i64 end_mj = x_major ? tx : ty;  // the excluded point

  if (minor == 0 && fast) {
    // Columns (rows) a_mj..b_mj but the excluded end, across the pen's run.
    i64 l = a_mj, r = b_mj + 1;
    if (end_mj == a_mj)
      ++l;
    else
      --r;
    return x_major ? Block(t, l, a_mn - lo, r, a_mn + hi + 1, v)
                   : Block(t, a_mn - lo, l, a_mn + hi + 1, r, v);
  }

  // Only the major positions that can reach the clip are stepped.
  const i64 clip_lo = x_major ? t.clip.Left : t.clip.Top;
  const i64 clip_hi = x_major ? t.clip.Right : t.clip.Bottom;
  const i64 first = std::max(a_mj, clip_lo), last = std::min(b_mj, clip_hi - 1);
  if (first > last) return {};
  MinorStep from_a(major, minor, u64(first - a_mj)), from_b(major, minor, u64(b_mj - first));
  const auto minor_at = [&](i64 mj) {
    const u64 twice_i = 2 * u64(mj - a_mj);
    const i64 mn_a = a_mn + dir * from_a.Offset(), mn_b = b_mn - dir * from_b.Offset();
    return twice_i < major ? mn_a : twice_i > major ? mn_b : std::min(mn_a, mn_b);
  };
  // A line wholly inside the clip (a pictogram's) is drawn without a test per pixel, and the
  // area it changed follows from its ends and its extreme minor positions.
  const i64 cross_lo = x_major ? t.clip.Top : t.clip.Left;
  const i64 cross_hi = x_major ? t.clip.Bottom : t.clip.Right;
  if (fast && first == a_mj && last == b_mj && std::min(a_mn, b_mn) - lo >= cross_lo &&
      std::max(a_mn, b_mn) + hi + 1 <= cross_hi) {
    // The pen's first pixel of each step is followed by its index in the bitmap, which moves
    // one pixel along the major axis and 0 or 1 along the minor axis a step; the bitmap's
    // fields are read once, not again after every store.
    PixelValue* const pixels = t.bitmap.Row(0);
    const std::size_t pitch = t.bitmap.Stride(), run = std::size_t(lo + hi + 1);
    const i64 major_step = x_major ? 1 : i64(pitch), minor_step = x_major ? i64(pitch) : 1;
    const i64 minor_dir = dir * minor_step;
    const auto index = [&](i64 mj, i64 mn) { return mj * major_step + (mn - lo) * minor_step; };
    const auto draw = [&](i64 pos) {
      PixelValue* p = pixels + pos;
      if (x_major) {
        // The pen's run down the column, one store a pixel.
        PixelValue* const end = p + run * pitch;
        do *p = v;
        while ((p += pitch) != end);
      } else {
        FillPixels(p, run, v);
      }
    };
    // The excluded end is the first or the last major position (never the centre): the steps
    // start after it or stop before it.
    const i64 mj_first = end_mj == a_mj ? a_mj + 1 : a_mj;
    const i64 mj_last = end_mj == b_mj ? b_mj - 1 : b_mj;
    // Each half stepped from its own end alone, as minor_at would choose.
    i64 mj = a_mj;
    if (mj_first != a_mj) ++mj, from_a.Forward();
    i64 offset = from_a.Offset(), pos = index(mj, a_mn + dir * offset);
    for (; 2 * u64(mj - a_mj) < major; ++mj) {
      draw(pos);
      from_a.Forward();
      const i64 next = from_a.Offset();
      pos += major_step + (next - offset) * minor_dir, offset = next;
    }
    MinorStep from_end(major, minor, u64(b_mj - mj));
    if (2 * u64(mj - a_mj) == major) {
      draw(index(mj, std::min(a_mn + dir * from_a.Offset(), b_mn - dir * from_end.Offset())));
      ++mj, from_end.Back();
    }
    offset = from_end.Offset(), pos = index(mj, b_mn - dir * offset);
    for (; mj <= mj_last; ++mj) {
      draw(pos);
      from_end.Back();
      const i64 next = from_end.Offset();
      pos += major_step - (next - offset) * minor_dir, offset = next;
    }
    // The minor position only ever moves one way along a line, so the first and the last pixel
    // drawn hold its extremes.
    const auto minor_of = [&](i64 at) {
      const MinorStep a(major, minor, u64(at - a_mj)), b(major, minor, u64(b_mj - at));
      const i64 mn_a = a_mn + dir * a.Offset(), mn_b = b_mn - dir * b.Offset();
      const u64 twice_i = 2 * u64(at - a_mj);
      return twice_i < major ? mn_a : twice_i > major ? mn_b : std::min(mn_a, mn_b);
    };
    const i64 mn_first = minor_of(mj_first), mn_last = minor_of(mj_last);
    const i64 least = std::min(mn_first, mn_last), most = std::max(mn_first, mn_last);
    const i64 l = end_mj == first ? first + 1 : first, r = end_mj == last ? last : last + 1;
    const auto rect = [](i64 left, i64 top, i64 right, i64 bottom) {
      return TRect{std::int32_t(left), std::int32_t(top), std::int32_t(right),
                   std::int32_t(bottom)};
    };
    return x_major ? rect(l, least - lo, r, most + hi + 1) : rect(least - lo, l, most + hi + 1, r);
  }
  Damage d;
  for (i64 mj = first; mj <= last; ++mj, from_a.Forward(), from_b.Back()) {
    if (mj == end_mj) continue;
    const i64 mn = minor_at(mj);
    if (x_major)
      Column(t, mj, mn - lo, mn + hi + 1, v, d);
    else
      Span(t, mj, mn - lo, mn + hi + 1, v, d);
  }
  return d.Rect();
}

}  // namespace

// The pixels of a line do not depend on the direction it is drawn in: each half of the line is
// stepped from its own end, halves rounding back toward that end, and at the exact centre of a
// line with a tie the smaller minor coordinate wins. Only the excluded end point differs. An
// exact diagonal counts as x-major, so its wide pen thickens vertically.
TRect Line(const Target& t, TPoint from, TPoint to, std::int32_t width, TColor rgb) {
  return DrawLine(t, from, to, width, rgb, true);
}

namespace general {

TRect Line(const Target& t, TPoint from, TPoint to, std::int32_t width, TColor rgb) {
  return DrawLine(t, from, to, width, rgb, false);
}

}  // namespace general

namespace {

// ---------------------------------------------------------------------------------------------
// Figures.

// A rectangle with its corners cut by the quarters of a cw x ch ellipse placed in each corner.
// Corners of 0 give a plain rectangle, corners of the full size an ellipse.
struct Shape {
  i64 x1, y1, x2, y2, cw, ch;

  bool Plain() const { return cw <= 0 || ch <= 0; }

  // How many pixels the corner takes from each end of row y (y1 <= y < y2).
  i64 Cut(i64 y) const {
    if (Plain()) return 0;
    const i64 r = std::min(y - y1, y2 - 1 - y);  // rows from the nearer edge
    if (r >= ch / 2) return 0;
    // Row r of the corner ellipse: the largest m of the ellipse's parity with
    // m^2 ch^2 <= cw^2 (ch^2 - e^2), e = 2r + 1 - ch; the row covers cw - m - 1 halves less.
    const i64 e = 2 * r + 1 - ch;
    const u64 k = u64(ch) * u64(ch) - u64(e * e);
    // In 64 bits when the product fits (every figure of a screen), else in 128.
    const u64 cw2 = u64(cw) * u64(cw), ch2 = u64(ch) * u64(ch);
    u64 product, wide;
    if (!__builtin_mul_overflow(cw2, k, &product))
      wide = product / ch2;
    else
      wide = u64(u128(cw2) * k / ch2);
    i64 m = i64(Isqrt(wide));
    if ((m & 1) != ((cw + 1) & 1)) --m;
    return std::min((cw - m - 1) / 2, cw / 2);
  }
};

Shape MakeShape(const Target& t, const TRect& bounds, i64 cw, i64 ch, i64 grow) {
  auto c = [](i64 v) { return std::clamp(v, -kMaxCoord, kMaxCoord); };
  i64 x1 = c(bounds.Left), y1 = c(bounds.Top), x2 = c(bounds.Right), y2 = c(bounds.Bottom);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 += t.origin.X - grow, x2 += t.origin.X + grow;
  y1 += t.origin.Y - grow, y2 += t.origin.Y + grow;
  // Rounded corners grow with the figure, so that the outline keeps its curve.
  if (cw > 0 && ch > 0) cw += 2 * grow, ch += 2 * grow;
  return {x1, y1, x2, y2, std::min(cw, x2 - x1), std::min(ch, y2 - y1)};
}

// A plain rectangle's outline is four bands `pen` deep and its fill the rest, when both are
// left; when the bands meet, the whole rectangle is outline.
TRect PlainFigure(const Target& t, const Shape& s, i64 pen, PixelValue pen_v,
                  std::optional<PixelValue> fill) {
  const i64 il = s.x1 + pen, it = s.y1 + pen, ir = s.x2 - pen, ib = s.y2 - pen;
  if (il >= ir || it >= ib) return Block(t, s.x1, s.y1, s.x2, s.y2, pen_v);
  TRect d = Block(t, s.x1, s.y1, s.x2, it, pen_v);
  d = Union(d, Block(t, s.x1, ib, s.x2, s.y2, pen_v));
  d = Union(d, Block(t, s.x1, it, il, ib, pen_v));
  d = Union(d, Block(t, ir, it, s.x2, ib, pen_v));
  if (fill) d = Union(d, Block(t, il, it, ir, ib, *fill));
  return d;
}

// How deep the fill of a row starts in from the figure's edge: a pixel is fill when the whole
// diamond of radius `pen` around it lies inside, so each of the `pen` rows above and below pushes
// the fill in by its own cut plus what the diamond reaches there. cut[0] is the row's cut, and
// cut[-pen] to cut[pen] must exist. It stops at half_w, the depth that leaves no fill.
i64 FillDepth(const i64* cut, i64 pen, i64 half_w) {
  i64 most = cut[0] + pen;
  for (i64 dy = 1; dy <= pen && most < half_w; ++dy) {
    const i64 reach = pen - dy;
    most = std::max({most, cut[-dy] + reach, cut[dy] + reach});
  }
  return most;
}

// The rows of a figure with rounded corners, worked out once for its size, corners and pen and
// then drawn wherever it lies: the figures of a control's cells come again and again.
namespace rows {

// Row y of the figure, in columns from its left edge: the pen over [l, fl) and [fr, r), the fill
// over [fl, fr); l == r for a row without pixels.
struct Row {
  std::int32_t l, fl, fr, r;
};

// Figures this tall at most, and this wide, have their rows kept.
constexpr i64 kMaxRows = 128;
constexpr i64 kMaxWidth = 4096;

struct Rows {
  i64 w = 0, h = 0, cw = 0, ch = 0, pen = 0;
  std::array<Row, kMaxRows> row;
  TRect damage;  // relative to the figure's top-left: the rows' bounding box
};

// The rows of shape s with its top-left at (0, 0), as Figure's general loop finds them.
void Compute(const Shape& s, i64 pen, Rows& out) {
  const i64 w = s.x2 - s.x1, h = s.y2 - s.y1;
  out.w = w, out.h = h, out.cw = s.cw, out.ch = s.ch, out.pen = pen;
  std::array<i64, kMaxRows> cut;
  for (i64 y = 0; y < h; ++y) cut[std::size_t(y)] = s.Cut(s.y1 + y);
  const i64 half_w = (w + 1) / 2;
  Damage d;
  for (i64 y = 0; y < h; ++y) {
    Row& row = out.row[std::size_t(y)];
    const i64 l = cut[std::size_t(y)], r = w - l;
    if (l >= r) {
      row = {0, 0, 0, 0};
      continue;
    }
    i64 fl = l, fr = l;
    if (y - pen >= 0 && y + pen < h) {
      const i64 most = FillDepth(&cut[std::size_t(y)], pen, half_w);
      fl = most, fr = w - most;
    }
    if (fl >= fr) fl = fr = r;  // all pen
    row = {std::int32_t(l), std::int32_t(fl), std::int32_t(fr), std::int32_t(r)};
    d.Add(l, y, r, y + 1);
  }
  out.damage = d.Rect();
}

// A few figures' rows, replaced in turn.
struct Cache {
  std::array<Rows, 4> entry;
  std::size_t next = 0;  // the entry to replace next
};

Cache& RowsOf(RowCache& rows);

const Rows& Find(Cache& c, const Shape& s, i64 pen) {
  const i64 w = s.x2 - s.x1, h = s.y2 - s.y1;
  for (const Rows& e : c.entry)
    if (e.h == h && e.w == w && e.cw == s.cw && e.ch == s.ch && e.pen == pen) return e;
  Rows& e = c.entry[c.next];
  c.next = (c.next + 1) % c.entry.size();
  Compute(s, pen, e);
  return e;
}

// Draws the rows with the figure's top-left at (x, y) of the bitmap, all of it inside the clip.
TRect Draw(const Target& t, i64 x, i64 y, const Rows& rows, PixelValue pen_v,
           std::optional<PixelValue> fill) {
  for (i64 k = 0; k < rows.h; ++k) {
    const Row& row = rows.row[std::size_t(k)];
    if (row.l >= row.r) continue;
    PixelValue* p = t.bitmap.Row(std::int32_t(y + k)) + x;
    FillPixels(p + row.l, std::size_t(row.fl - row.l), pen_v);
    FillPixels(p + row.fr, std::size_t(row.r - row.fr), pen_v);
    if (fill) FillPixels(p + row.fl, std::size_t(row.fr - row.fl), *fill);
  }
  const TRect& d = rows.damage;
  if (d.IsEmpty()) return {};
  return {std::int32_t(x + d.Left), std::int32_t(y + d.Top), std::int32_t(x + d.Right),
          std::int32_t(y + d.Bottom)};
}

// Draws a figure with rounded corners that lies wholly inside the clip and is small enough to
// have its rows kept; false, drawing nothing, for any other.
bool TryDraw(const Target& t, const Shape& s, i64 pen, PixelValue pen_v,
             std::optional<PixelValue> fill, TRect& changed) {
  const i64 w = s.x2 - s.x1, h = s.y2 - s.y1;
  if (s.Plain() || w <= 0 || h <= 0 || w > kMaxWidth || h > kMaxRows) return false;
  if (s.x1 < t.clip.Left || s.y1 < t.clip.Top || s.x2 > t.clip.Right || s.y2 > t.clip.Bottom)
    return false;
  if (!t.rows) {
    Rows own;
    Compute(s, pen, own);
    changed = Draw(t, s.x1, s.y1, own, pen_v, fill);
    return true;
  }
  changed = Draw(t, s.x1, s.y1, Find(RowsOf(*t.rows), s, pen), pen_v, fill);
  return true;
}

}  // namespace rows

// Draws a figure: the outline is every pixel of the region within `pen` 4-neighbour steps of its
// outside, the fill the rest. `fast` lets a plain rectangle be drawn as rectangles, and another
// figure from its kept rows (the rows below give the same pixels, a row at a time).
TRect Figure(const Target& t, const Shape& s, i64 pen, PixelValue pen_v,
             std::optional<PixelValue> fill, bool fast) {
  if (s.Plain() && fast) return PlainFigure(t, s, pen, pen_v, fill);
  if (TRect changed; fast && rows::TryDraw(t, s, pen, pen_v, fill, changed)) return changed;
  Damage d;
  const i64 top = std::max<i64>(s.y1, t.clip.Top), bottom = std::min<i64>(s.y2, t.clip.Bottom);
  if (s.x1 >= s.x2 || top >= bottom) return {};
  // Rows top - pen .. bottom + pen of the figure decide the fill of the visible rows.
  const i64 first = std::max(s.y1, top - pen), last = std::min(s.y2, bottom + pen);
  // The cuts of the rows looked at: on the stack for figures of an ordinary size, so that drawing
  // allocates nothing and keeps no storage that could be gone before its caller (a handler run
  // by a static object's destructor at exit draws after thread-local storage has been freed).
  std::array<i64, 512> near_cut;
  std::vector<i64> far_cut;
  i64* row_cut = near_cut.data();
  if (!s.Plain()) {
    const auto rows = std::size_t(last - first);
    if (rows > near_cut.size()) {
      far_cut.resize(rows);
      row_cut = far_cut.data();
    }
    for (i64 y = first; y < last; ++y) row_cut[std::size_t(y - first)] = s.Cut(y);
  }
  const i64 half_w = (s.x2 - s.x1 + 1) / 2;  // a cut this deep empties the row
  for (i64 y = top; y < bottom; ++y) {
    const i64 cut = s.Plain() ? 0 : row_cut[std::size_t(y - first)];
    const i64 l = s.x1 + cut, r = s.x2 - cut;
    if (l >= r) continue;
    // The fill: pixels whose whole diamond of radius `pen` lies inside the figure.
    i64 fl = l, fr = l;
    if (y - pen >= s.y1 && y + pen < s.y2) {
      if (s.Plain()) {
        fl = s.x1 + pen, fr = s.x2 - pen;
      } else {
        const i64 most = FillDepth(&row_cut[std::size_t(y - first)], pen, half_w);
        fl = s.x1 + most, fr = s.x2 - most;
      }
    }
    if (fl >= fr) {
      Span(t, y, l, r, pen_v, d);
      continue;
    }
    Span(t, y, l, fl, pen_v, d);
    Span(t, y, fr, r, pen_v, d);
    if (fill) Span(t, y, fl, fr, *fill, d);
  }
  return d.Rect();
}

TRect DrawFigure(const Target& t, const TRect& bounds, i64 cw, i64 ch, std::int32_t pen_width,
                 TColor pen, std::optional<TColor> fill, bool fast = true) {
  // The colours as pixel values, once for the whole figure.
  const PixelValue pen_v = t.bitmap.PixelOf(pen);
  std::optional<PixelValue> fill_v;
  if (fill) fill_v = t.bitmap.PixelOf(*fill);
  const i64 w = PenOf(pen_width);
  return Figure(t, MakeShape(t, bounds, cw, ch, (w - 1) / 2), w, pen_v, fill_v, fast);
}

}  // namespace

struct RowCache {
  rows::Cache cache;
};

namespace {
rows::Cache& rows::RowsOf(RowCache& kept) { return kept.cache; }
}  // namespace

std::unique_ptr<RowCache, RowCacheDeleter> MakeRowCache() {
  return std::unique_ptr<RowCache, RowCacheDeleter>(new RowCache);
}

void RowCacheDeleter::operator()(RowCache* rows) const { std::default_delete<RowCache>()(rows); }

TRect Rectangle(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill) {
  return DrawFigure(t, bounds, 0, 0, pen_width, pen, fill);
}

TRect Ellipse(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
              std::optional<TColor> fill) {
  // Corners as large as the bounds leave nothing of the rectangle but the ellipse.
  const i64 w = std::abs(i64(bounds.Right) - bounds.Left);
  const i64 h = std::abs(i64(bounds.Bottom) - bounds.Top);
  return DrawFigure(t, bounds, w, h, pen_width, pen, fill);
}

TRect RoundRect(const Target& t, const TRect& bounds, std::int32_t corner_w, std::int32_t corner_h,
                std::int32_t pen_width, TColor pen, std::optional<TColor> fill) {
  return DrawFigure(t, bounds, corner_w, corner_h, pen_width, pen, fill);
}

// ---------------------------------------------------------------------------------------------
// Blending.
//
// A channel's blend t = dst (255 - c) + rgb c + 127 is at most 255 * 255 + 127 = 65152, so it
// fits a 16-bit lane, and for every t below 65535, t / 255 == (t + 1 + (t >> 8)) >> 8, which
// divides without a division. Lanes never carry into each other: t + 1 + (t >> 8) <= 65407.

namespace {

// The three channels of a pixel in 16-bit lanes of a word, and back.
constexpr u64 Spread(PixelValue p) {
  return (p & 0xFFu) | u64(p & 0xFF00u) << 8 | u64(p & 0xFF0000u) << 16;
}
constexpr PixelValue Gather(u64 w) {
  return PixelValue((w & 0xFF) | (w >> 8 & 0xFF00) | (w >> 16 & 0xFF0000));
}

constexpr u64 kLaneLow = 0x000000FF00FF00FF;  // the low byte of each of the three lanes
constexpr u64 kLaneOne = 0x0000000100010001;

}  // namespace

namespace {

#ifdef __SSE2__
// Whether the w >= 4 pixels from px on all have the value in each lane of plain4.
bool PlainRow(const PixelValue* px, std::size_t w, __m128i plain4) {
  __m128i all = _mm_set1_epi32(-1);
  kiv::ForRowSteps<4>(w, [&](std::size_t i) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    all = _mm_and_si128(all, _mm_cmpeq_epi32(four, plain4));
  });
  return _mm_movemask_epi8(all) == 0xFFFF;
}

// Copies the w >= 4 pixels from `from` on to `to`.
void CopyRow(PixelValue* to, const PixelValue* from, std::size_t w) {
  kiv::ForRowSteps<4>(w, [&](std::size_t i) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  });
}
#endif

PixelValue Mix(PixelValue dst, std::uint32_t coverage, PixelValue v) {
  const u64 t = Spread(dst) * (255 - coverage) + Spread(v) * coverage + 127 * kLaneOne;
  return Gather((t + kLaneOne + (t >> 8 & kLaneLow)) >> 8 & kLaneLow);
}

// BlendArea's pixels, for rows of `over_plain` (rows `stride` apart like the coverage, null for
// none): a covered pixel whose value is `plain` takes the value there instead of a blend.
void BlendRows(PixelValue* at, std::size_t pitch, const Byte* coverage, std::size_t stride,
               std::size_t w, std::size_t h, PixelValue v, const PixelValue* over_plain,
               PixelValue plain) {
#ifdef __SSE2__
  // Four pixels at a time, their channels as 16-bit lanes in two registers.
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255), k127 = _mm_set1_epi16(127), k1 = _mm_set1_epi16(1);
  const __m128i colour_mask = _mm_set1_epi32(0xFFFFFF);
  const __m128i fg = _mm_unpacklo_epi8(_mm_set1_epi32(std::int32_t(v)), zero);
  const __m128i plain4 = _mm_set1_epi32(std::int32_t(plain));
  const __m128i solid = _mm_set1_epi32(std::int32_t(v & 0xFFFFFF));
  const auto mix = [&](__m128i d, __m128i c) {
    const __m128i t = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k255, c)), _mm_mullo_epi16(fg, c)), k127);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, k1), _mm_srli_epi16(t, 8)), 8);
  };
  // Blends pixels px[0..3] by the coverage bytes of c4; `ready` holds them blended over `plain`.
  const auto blend4 = [&](PixelValue* px, std::uint32_t c4, const PixelValue* ready) {
    auto* p = reinterpret_cast<__m128i*>(px);
    if (c4 == 0xFFFFFFFF) {  // full coverage gives the colour itself: the inside of strokes
      _mm_storeu_si128(p, solid);
      return;
    }
    const __m128i d = _mm_loadu_si128(p);
    if (ready && _mm_movemask_epi8(_mm_cmpeq_epi32(d, plain4)) == 0xFFFF) {
      _mm_storeu_si128(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ready)));
      return;
    }
    __m128i c = _mm_cvtsi32_si128(std::int32_t(c4));
    c = _mm_unpacklo_epi8(c, c);
    c = _mm_unpacklo_epi16(c, c);  // each pixel's coverage in its four bytes
    const __m128i mixed =
        _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero)),
                         mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero)));
    // Pixels without coverage keep all four bytes; the others get a top byte of 0.
    const __m128i keep = _mm_cmpeq_epi32(c, zero);
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(keep, d),
                                     _mm_andnot_si128(keep, _mm_and_si128(mixed, colour_mask))));
  };
  // Whether the w >= 4 pixels of a row are all plain, and copying them: four at a time, the
  // last four ending at the row's end over pixels already seen.
  const auto plain_row = [&](const PixelValue* px) { return PlainRow(px, w, plain4); };
#endif
  for (std::size_t y = 0; y < h; ++y) {
    PixelValue* row = at + y * pitch;
    const Byte* cov = coverage + y * stride;
    const PixelValue* ready = over_plain ? over_plain + y * stride : nullptr;
    std::size_t i = 0;
#ifdef __SSE2__
    if (ready && w >= 4 && plain_row(row)) {
      CopyRow(row, ready, w);
      continue;
    }
    for (; i + 4 <= w; i += 4) {
      std::uint32_t c4;
      std::memcpy(&c4, cov + i, sizeof c4);
      // Glyphs are mostly empty around their strokes.
      if (c4 != 0) blend4(row + i, c4, ready ? ready + i : nullptr);
    }
#endif
    // The rest one pixel at a time (with SSE2 the last one to three of the row), so that
    // nothing past the row is touched.
    for (; i < w; ++i)
      if (cov[i] != 0) row[i] = ready && row[i] == plain ? ready[i] : Mix(row[i], cov[i], v);
  }
}

}  // namespace

PixelValue BlendPixel(PixelValue dst, std::uint32_t coverage, PixelValue v) {
  return Mix(dst, coverage, v);
}

void BlendArea(PixelValue* at, std::size_t pitch, const Byte* coverage, std::size_t stride,
               std::size_t w, std::size_t h, PixelValue v) {
  if (!coverage) {
    for (std::size_t y = 0; y < h; ++y) FillPixels(at + y * pitch, w, v & 0xFFFFFF);
    return;
  }
  BlendRows(at, pitch, coverage, stride, w, h, v, nullptr, 0);
}

namespace {

// Whether any bit of eight pixels is set.
[[gnu::always_inline]] inline bool AnySet(const EightPixels& v) {
  std::uint64_t words[4];
  std::memcpy(words, &v, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

}  // namespace

// The kept captions are drawn through these three: eight pixels a step on whole rows of eight or
// more, four on shorter ones.
KIV_WIDE_STORES bool CopyOverPlain(PixelValue* at, std::size_t pitch, const PixelValue* from,
                                   std::size_t stride, std::size_t w, std::size_t h,
                                   PixelValue plain) {
  PixelValue* row = at;
  const EightPixels plain8 = {plain, plain, plain, plain, plain, plain, plain, plain};
  for (std::size_t y = 0; y < h; ++y, row += pitch) {
    if (w >= 8) {
      EightPixels differ = {};
      kiv::ForRowSteps<8>(w, [&](std::size_t i) {
        EightPixels eight;
        std::memcpy(&eight, row + i, sizeof eight);
        differ |= eight ^ plain8;
      });
      if (AnySet(differ)) return false;
      continue;
    }
#ifdef __SSE2__
    if (w >= 4) {
      if (!PlainRow(row, w, _mm_set1_epi32(std::int32_t(plain)))) return false;
      continue;
    }
#endif
    PixelValue differ = 0;
    for (std::size_t i = 0; i < w; ++i) differ |= row[i] ^ plain;
    if (differ != 0) return false;
  }
  CopyArea(at, pitch, from, stride, w, h);
  return true;
}

KIV_WIDE_STORES bool CopyOverPicture(PixelValue* at, std::size_t pitch, const PixelValue* from,
                                     const PixelValue* under, std::size_t stride, std::size_t w,
                                     std::size_t h) {
  const PixelValue* row = at;
  const PixelValue* was = under;
  for (std::size_t y = 0; y < h; ++y, row += pitch, was += stride) {
    PixelValue differ = 0;
    if (w >= 8) {
      EightPixels eights = {};
      kiv::ForRowSteps<8>(w, [&](std::size_t i) {
        EightPixels now, then;
        std::memcpy(&now, row + i, sizeof now);
        std::memcpy(&then, was + i, sizeof then);
        eights |= now ^ then;
      });
      differ = PixelValue(AnySet(eights));
    } else {
      for (std::size_t i = 0; i < w; ++i) differ |= row[i] ^ was[i];
    }
    if (differ != 0) return false;
  }
  CopyArea(at, pitch, from, stride, w, h);
  return true;
}

KIV_WIDE_STORES void CopyArea(PixelValue* at, std::size_t pitch, const PixelValue* from,
                              std::size_t stride, std::size_t w, std::size_t h) {
  for (std::size_t y = 0; y < h; ++y, at += pitch, from += stride) {
    if (w >= 8) {
      // Through a register: a copy from memory to memory of this size would be made of
      // 16-byte moves.
      kiv::ForRowSteps<8>(w, [&](std::size_t i) {
        EightPixels eight;
        std::memcpy(&eight, from + i, sizeof eight);
        std::memcpy(at + i, &eight, sizeof eight);
      });
      continue;
    }
#ifdef __SSE2__
    if (w >= 4) {
      CopyRow(at, from, w);
      continue;
    }
#endif
    std::memcpy(at, from, w * sizeof *at);
  }
}

void BlendAreaOver(PixelValue* at, std::size_t pitch, const Byte* coverage,
                   const PixelValue* over_plain, std::size_t stride, std::size_t w, std::size_t h,
                   PixelValue v, PixelValue plain) {
  BlendRows(at, pitch, coverage, stride, w, h, v, over_plain, plain);
}

namespace general {

TRect Rectangle(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill) {
  return DrawFigure(t, bounds, 0, 0, pen_width, pen, fill, false);
}

TRect Ellipse(const Target& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
              std::optional<TColor> fill) {
  const i64 w = std::abs(i64(bounds.Right) - bounds.Left);
  const i64 h = std::abs(i64(bounds.Bottom) - bounds.Top);
  return DrawFigure(t, bounds, w, h, pen_width, pen, fill, false);
}

TRect RoundRect(const Target& t, const TRect& bounds, std::int32_t corner_w, std::int32_t corner_h,
                std::int32_t pen_width, TColor pen, std::optional<TColor> fill) {
  return DrawFigure(t, bounds, corner_w, corner_h, pen_width, pen, fill, false);
}

}  // namespace general

// ---------------------------------------------------------------------------------------------
// Scaled bitmaps: the figures above, `scale` device pixels per canvas pixel.

namespace {

// The target that the unscaled paths draw on, in device pixels with the origin at the bitmap's
// corner: the callers below shift and scale every coordinate themselves, in 64 bits.
Target DeviceTarget(const ScaledTarget& t) { return {t.bitmap, {0, 0}, t.clip, t.rows}; }

// A canvas coordinate's first device pixel.
i64 ToDevice(i64 v, i64 origin, i64 scale) { return (v + origin) * scale; }

// The device pixels of canvas columns l..r-1 and rows top..bottom-1, clipped, as one rectangle.
TRect DeviceBlock(const ScaledTarget& t, i64 l, i64 top, i64 r, i64 bottom, PixelValue v) {
  const i64 s = t.scale, ox = t.origin.X, oy = t.origin.Y;
  return Block(DeviceTarget(t), ToDevice(l, ox, s), ToDevice(top, oy, s), ToDevice(r, ox, s),
               ToDevice(bottom, oy, s), v);
}

// Cuts a line of device end points to the part that may reach the clip widened by `margin`, for
// lines whose end points lie beyond 32 bits; false when none of it does. The cut ends are
// rounded to the nearest pixel, which only the pixels outside the clip can tell.
bool CutToClip(i64& x0, i64& y0, i64& x1, i64& y1, const TRect& clip, i64 margin) {
  using real = long double;
  const real dx = real(x1 - x0), dy = real(y1 - y0);
  real t0 = 0, t1 = 1;
  // Keeps the parameters t with p t <= q.
  const auto keep = [&](real p, real q) {
    if (p == 0) return q >= 0;
    const real r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!keep(-dx, real(x0 - (clip.Left - margin))) || !keep(dx, real(clip.Right + margin - x0)) ||
      !keep(-dy, real(y0 - (clip.Top - margin))) || !keep(dy, real(clip.Bottom + margin - y0)))
    return false;
  const real fx = real(x0), fy = real(y0);
  x0 = std::llround(fx + t0 * dx), y0 = std::llround(fy + t0 * dy);
  x1 = std::llround(fx + t1 * dx), y1 = std::llround(fy + t1 * dy);
  return true;
}

bool FitsInt32(i64 v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A figure's pen-grown shape in canvas pixels, as MakeShape makes it, then in device pixels.
// Coordinates are clamped to a range that keeps the device figure as large as an unscaled one
// may be, so that the ellipse test still fits its integers.
TRect DrawScaledFigure(const ScaledTarget& t, const TRect& bounds, i64 cw, i64 ch,
                       std::int32_t pen_width, TColor pen, std::optional<TColor> fill) {
  const PixelValue pen_v = t.bitmap.PixelOf(pen);
  std::optional<PixelValue> fill_v;
  if (fill) fill_v = t.bitmap.PixelOf(*fill);
  const i64 s = t.scale, w = PenOf(pen_width), grow = (w - 1) / 2;
  const auto c = [s](i64 v) { return std::clamp(v, -kMaxCoord / s, kMaxCoord / s); };
  i64 x1 = c(bounds.Left), y1 = c(bounds.Top), x2 = c(bounds.Right), y2 = c(bounds.Bottom);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 -= grow, y1 -= grow, x2 += grow, y2 += grow;
  if (cw > 0 && ch > 0) cw += 2 * grow, ch += 2 * grow;
  cw = std::min(cw, x2 - x1), ch = std::min(ch, y2 - y1);
  const i64 ox = t.origin.X, oy = t.origin.Y;
  const Shape shape{ToDevice(x1, ox, s),
                    ToDevice(y1, oy, s),
                    ToDevice(x2, ox, s),
                    ToDevice(y2, oy, s),
                    cw * s,
                    ch * s};
  return Figure(DeviceTarget(t), shape, w * s, pen_v, fill_v, true);
}

}  // namespace

TRect FillRect(const ScaledTarget& t, const TRect& r, TColor rgb) {
  return DeviceBlock(t, r.Left, r.Top, r.Right, r.Bottom, t.bitmap.PixelOf(rgb));
}

TRect Line(const ScaledTarget& t, TPoint from, TPoint to, std::int32_t width, TColor rgb) {
  if (from == to) return {};
  const i64 w = PenOf(width), lo = (w - 1) / 2, hi = w / 2;
  // Straight lines are the canvas pixels that they cover unscaled, as one rectangle: the columns
  // (rows) from the start up to, not including, the end, across the pen's run.
  if (from.Y == to.Y || from.X == to.X) {
    const PixelValue v = t.bitmap.PixelOf(rgb);
    const bool across = from.Y == to.Y;  // horizontal
    const i64 a = across ? from.X : from.Y, b = across ? to.X : to.Y;
    const i64 first = a < b ? a : b + 1, end = a < b ? b : a + 1;
    const i64 mn = across ? from.Y : from.X;
    return across ? DeviceBlock(t, first, mn - lo, end, mn + hi + 1, v)
                  : DeviceBlock(t, mn - lo, first, mn + hi + 1, end, v);
  }
  // Slanted lines at device resolution. Along the major direction an end point becomes the device
  // pixel that keeps the line's extent that of the canvas pixels it covers (the last of the
  // canvas pixel when the line runs backwards); across it, the device pen's run starts where the
  // canvas pen's run does.
  const i64 s = t.scale, ox = t.origin.X, oy = t.origin.Y;
  const i64 device_w = PenOf(std::int32_t(std::min<i64>(w * s, kMaxPen)));
  const i64 across_shift = (device_w - 1) / 2 - s * lo;
  const bool x_major = std::abs(i64(to.X) - from.X) >= std::abs(i64(to.Y) - from.Y);
  const i64 x_shift = x_major ? (to.X < from.X ? s - 1 : 0) : across_shift;
  const i64 y_shift = x_major ? across_shift : (to.Y < from.Y ? s - 1 : 0);
  i64 x0 = ToDevice(from.X, ox, s) + x_shift, y0 = ToDevice(from.Y, oy, s) + y_shift;
  i64 x1 = ToDevice(to.X, ox, s) + x_shift, y1 = ToDevice(to.Y, oy, s) + y_shift;
  if (!(FitsInt32(x0) && FitsInt32(y0) && FitsInt32(x1) && FitsInt32(y1)) &&
      !CutToClip(x0, y0, x1, y1, t.clip, device_w + 2))
    return {};
  return DrawLine(DeviceTarget(t), {std::int32_t(x0), std::int32_t(y0)},
                  {std::int32_t(x1), std::int32_t(y1)}, std::int32_t(device_w), rgb, true);
}

TRect Rectangle(const ScaledTarget& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill) {
  return DrawScaledFigure(t, bounds, 0, 0, pen_width, pen, fill);
}

TRect Ellipse(const ScaledTarget& t, const TRect& bounds, std::int32_t pen_width, TColor pen,
              std::optional<TColor> fill) {
  const i64 w = std::abs(i64(bounds.Right) - bounds.Left);
  const i64 h = std::abs(i64(bounds.Bottom) - bounds.Top);
  return DrawScaledFigure(t, bounds, w, h, pen_width, pen, fill);
}

TRect RoundRect(const ScaledTarget& t, const TRect& bounds, std::int32_t corner_w,
                std::int32_t corner_h, std::int32_t pen_width, TColor pen,
                std::optional<TColor> fill) {
  return DrawScaledFigure(t, bounds, corner_w, corner_h, pen_width, pen, fill);
}

}  // namespace raster

}  // namespace kiv
