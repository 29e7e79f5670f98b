#include "platform/graphics/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/font_cache.h"

namespace kiv {

namespace text {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point at s[i] and moves i past it. A byte that does not start a well-formed
// sequence (overlong, surrogate, beyond U+10FFFF, cut short) becomes U+FFFD and is skipped alone.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || i + length > s.size()) {
    ++i;
    return Replacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return Replacement;
    }
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return Replacement;
  }
  i += length;
  return code;
}

template <class F> void ForEachGlyph(SizedFace& face, std::string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size();) f(face.GlyphOf(NextCodePoint(s, i)));
}

// The part of the w x h area at (x, y) that lies within the clip, empty when none. Positions are
// 64-bit so that text far outside the bitmap cannot overflow on its way to being clipped away.
TRect Clipped(const TRect& clip, std::int64_t x, std::int64_t y, std::int64_t width,
              std::int64_t height) {
  if (x >= clip.Right || y >= clip.Bottom || x + width <= clip.Left || y + height <= clip.Top)
    return {};
  return {std::int32_t(std::max<std::int64_t>(x, clip.Left)),
          std::int32_t(std::max<std::int64_t>(y, clip.Top)),
          std::int32_t(std::min<std::int64_t>(x + width, clip.Right)),
          std::int32_t(std::min<std::int64_t>(y + height, clip.Bottom))};
}

// Blends a coverage map (rows of `stride` bytes) in the pixel value `v` onto the bitmap at
// (x, y), clipped. Returns the area changed.
TRect Blend(const raster::Target& t, std::int64_t x, std::int64_t y, std::int64_t width,
            std::int64_t height, const Byte* coverage, std::int64_t stride, PixelValue v) {
  const TRect area = Clipped(t.clip, x, y, width, height);
  if (area.IsEmpty()) return {};
  const Byte* cov = coverage ? coverage + (area.Top - y) * stride + (area.Left - x) : nullptr;
  raster::BlendArea(t.bitmap.Row(area.Top) + area.Left, t.bitmap.Stride(), cov, std::size_t(stride),
                    std::size_t(area.Right - area.Left), std::size_t(area.Bottom - area.Top), v);
  return area;
}

// The background that a glyph is drawn over, as its area's corners show it (glyphs seldom ink
// their corners, but pictograms and neighbouring glyphs may): the one the glyph last met if any
// corner shows it, so that one stray corner does not make it blend again, else a value that two
// corners show, else the top-left one.
PixelValue Background(const Bitmap& bitmap, const TRect& area, const Glyph::Blended& last) {
  const PixelValue* top = bitmap.Row(area.Top);
  const PixelValue* bottom = bitmap.Row(area.Bottom - 1);
  const PixelValue c[4] = {top[area.Left], top[area.Right - 1], bottom[area.Left],
                           bottom[area.Right - 1]};
  if (!last.pixels.empty())
    for (const PixelValue v : c)
      if (v == last.background) return v;
  for (int i = 0; i < 3; ++i)
    for (int k = i + 1; k < 4; ++k)
      if (c[i] == c[k]) return c[i];
  return c[0];
}

// Draws a glyph with its bitmap's top-left at (x, y), clipped; returns the area changed. Over a
// plain background a glyph's pixels are the same each time for the same colour: the glyph keeps
// them, blended once, and its rows that are all background are copied from there instead of
// blended.
TRect DrawGlyph(const raster::Target& t, std::int64_t x, std::int64_t y, const Glyph& g,
                PixelValue v) {
  const TRect area = Clipped(t.clip, x, y, g.width, g.height);
  if (area.IsEmpty()) return {};
  const std::size_t gw = std::size_t(g.width);
  const std::size_t first = std::size_t(area.Top - y) * gw + std::size_t(area.Left - x);
  Glyph::Blended& b = g.blended;
  const PixelValue plain = Background(t.bitmap, area, b);
  if (b.pixels.empty() || b.background != plain || b.colour != v) {
    b.background = plain, b.colour = v;
    b.pixels.assign(g.coverage.size(), plain);
    raster::BlendArea(b.pixels.data(), gw, g.coverage.data(), gw, gw, std::size_t(g.height), v);
  }
  raster::BlendAreaOver(t.bitmap.Row(area.Top) + area.Left, t.bitmap.Stride(),
                        g.coverage.data() + first, b.pixels.data() + first, gw,
                        std::size_t(area.Right - area.Left), std::size_t(area.Bottom - area.Top), v,
                        plain);
  return area;
}

// A text drawn in one colour over one background, kept as the pixels its glyphs leave there: a
// button's caption is drawn again and again over the same face, and copying its pixels is
// several times cheaper than blending its glyphs, even from their own kept pixels. The
// background is one plain colour, or a picture (a caption over its button's pictogram), which
// the run keeps too: its pixels are reused only over the very same picture.
// A text's length and its first sixteen bytes: the captions of a grid are told apart by two
// words, without comparing their bytes; longer texts are compared in full when these match.
struct TextKey {
  static constexpr std::size_t Held = 16;
  std::uint64_t head[2] = {};
  std::size_t size = 0;

  static TextKey Of(std::string_view s) {
    TextKey k;
    k.size = s.size();
    std::memcpy(k.head, s.data(), std::min(s.size(), Held));
    return k;
  }
  bool operator==(const TextKey&) const = default;
};

struct Run {
  const SizedFace* face = nullptr;
  TextKey key;
  std::string text;
  PixelValue colour = 0;
  PixelValue background = 0;  // the plain background, when `under` is empty
  // The box of the glyphs' pixels, from the pen's start on the baseline, and the advance.
  std::int64_t left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<PixelValue> pixels;  // width x height; empty while not drawn yet
  std::vector<PixelValue> under;   // width x height: the picture under the text, if any

  bool SameText(const SizedFace& f, const TextKey& k, std::string_view s) const {
    return face == &f && key == k && (k.size <= TextKey::Held || text == s);
  }
  bool Same(const SizedFace& f, PixelValue v, const TextKey& k, std::string_view s) const {
    return colour == v && SameText(f, k, s);
  }
};

// Enough runs for the captions of a grid in their regular and bold faces, plain or over their
// pictograms, replaced in turn; longer texts and larger boxes are not kept.
struct Runs {
  static constexpr std::size_t MaxText = 64;
  static constexpr std::int64_t MaxPixels = 64 * 1024;
  // A run over a picture keeps it too: twice the memory, for captions of a few hundred pixels.
  static constexpr std::int64_t MaxPicturePixels = 8 * 1024;
  std::array<Run, 24> run;
  std::size_t next = 0;

  Run& Replace() {
    Run& r = run[next];
    next = (next + 1) % run.size();
    return r;
  }
};

// Lays a text out into r: the box of its glyphs' pixels and its advance.
void Layout(SizedFace& face, std::string_view s, Run& r) {
  std::int64_t pen = 0, l = 0, t = 0, right = 0, bottom = 0;
  bool any = false;
  ForEachGlyph(face, s, [&](const Glyph& g) {
    if (!g.coverage.empty()) {
      const std::int64_t gl = pen + g.left, gt = -std::int64_t(g.top);
      if (!any) l = gl, t = gt, right = gl + g.width, bottom = gt + g.height, any = true;
      l = std::min(l, gl), t = std::min(t, gt);
      right = std::max(right, gl + g.width), bottom = std::max(bottom, gt + g.height);
    }
    pen += g.advance;
  });
  r.left = l, r.top = t, r.width = right - l, r.height = bottom - t, r.advance = pen;
}

// Blends the glyphs of r's text one after the other into its pixels, which start all background:
// what drawing them over that background leaves.
void Render(SizedFace& face, Run& r) {
  const std::size_t w = std::size_t(r.width);
  r.pixels.assign(w * std::size_t(r.height), r.background);
  std::int64_t pen = 0;
  ForEachGlyph(face, r.text, [&](const Glyph& g) {
    if (!g.coverage.empty()) {
      const std::size_t x = std::size_t(pen + g.left - r.left), y = std::size_t(-g.top - r.top);
      raster::BlendArea(r.pixels.data() + y * w + x, w, g.coverage.data(), std::size_t(g.width),
                        std::size_t(g.width), std::size_t(g.height), r.colour);
    }
    pen += g.advance;
  });
}

// Draws a text from its kept pixels when its box lies inside the clip: over a plain background
// the run kept for that background, or a new one when the whole box is that background; over a
// picture the run kept for that picture. Returns false, having drawn nothing, when the text is
// to be drawn glyph by glyph; `capture` is then the run that is to keep what that leaves in
// `area`, if any.
bool DrawKept(Runs& runs, const raster::Target& t, SizedFace& face, std::string_view s,
              PixelValue v, std::int64_t left, std::int64_t baseline, TRect& changed,
              std::int64_t& advance, Run*& capture) {
  capture = nullptr;
  if (s.size() > Runs::MaxText) return false;
  const TextKey key = TextKey::Of(s);
  Run box;  // the layout, from a run of the same text or worked out
  // One pass over the kept runs: the first of the same text gives the layout, and those also of
  // the same colour are the ones that may be drawn from.
  const Run* same_text = nullptr;
  std::array<Run*, std::tuple_size_v<decltype(runs.run)>> found;
  std::size_t count = 0;
  for (Run& r : runs.run) {
    if (!r.SameText(face, key, s)) continue;
    if (!same_text) same_text = &r;
    if (r.colour == v) found[count++] = &r;
  }
  const auto candidates = [&] { return std::span<Run* const>(found.data(), count); };
  if (same_text) {
    box.left = same_text->left, box.top = same_text->top, box.advance = same_text->advance;
    box.width = same_text->width, box.height = same_text->height;
  } else {
    Layout(face, s, box);
  }
  if (box.width <= 0 || box.width * box.height > Runs::MaxPixels) return false;
  const std::int64_t x = left + box.left, y = baseline + box.top;
  const TRect& clip = t.clip;
  if (x < clip.Left || y < clip.Top || x + box.width > clip.Right || y + box.height > clip.Bottom)
    return false;
  const TRect area{std::int32_t(x), std::int32_t(y), std::int32_t(x + box.width),
                   std::int32_t(y + box.height)};
  const PixelValue* top = t.bitmap.Row(area.Top);
  const PixelValue* bottom = t.bitmap.Row(area.Bottom - 1);
  const PixelValue background = top[area.Left];
  // A run is found by its face, which is set last, once its pixels are complete: a run that an
  // error (memory, a glyph's loading) left half made is never found, since its pixels may still
  // be another box's.
  const auto set_box = [&](Run& r) {
    r.face = nullptr, r.key = key, r.text.assign(s), r.colour = v;
    r.left = box.left, r.top = box.top, r.advance = box.advance;
    r.width = box.width, r.height = box.height;
  };
  const std::size_t w = std::size_t(box.width), h = std::size_t(box.height);
  PixelValue* const at = t.bitmap.Row(area.Top) + area.Left;
  // Over a picture first: a caption kept over its pictogram is drawn there every time, and the
  // plain check below would only fail on the pictogram's pixels.
  for (Run* r : candidates())
    if (!r->under.empty() && r->pixels.size() == r->under.size() && r->width == box.width &&
        r->height == box.height && r->Same(face, v, key, s) &&
        raster::CopyOverPicture(at, t.bitmap.Stride(), r->pixels.data(), r->under.data(), w, w,
                                h)) {
      changed = area;
      advance = r->advance;
      return true;
    }
  Run* kept = nullptr;
  for (Run* r : candidates())
    if (r->under.empty() && r->background == background && r->Same(face, v, key, s)) {
      kept = r;
      break;
    }
  if (!kept && top[area.Right - 1] == background && bottom[area.Left] == background &&
      bottom[area.Right - 1] == background) {
    kept = &runs.Replace();
    set_box(*kept);
    kept->background = background;
    kept->under.clear();
    Render(face, *kept);
    kept->face = &face;
  }
  if (kept &&
      raster::CopyOverPlain(at, t.bitmap.Stride(), kept->pixels.data(), w, w, h, background)) {
    changed = area;
    advance = kept->advance;
    return true;
  }
  if (box.width * box.height > Runs::MaxPicturePixels) return false;
  capture = &runs.Replace();
  set_box(*capture);
  capture->pixels.clear();
  capture->under.resize(w * h);
  raster::CopyArea(capture->under.data(), w, t.bitmap.Row(area.Top) + area.Left, t.bitmap.Stride(),
                   w, h);
  changed = area;
  return false;
}

}  // namespace

struct RunCache {
  Runs runs;
};

std::unique_ptr<RunCache, RunCacheDeleter> MakeRunCache() {
  return std::unique_ptr<RunCache, RunCacheDeleter>(new RunCache);
}

void RunCacheDeleter::operator()(RunCache* runs) const { std::default_delete<RunCache>()(runs); }

std::int32_t Width(kiv::GraphicsContext& context, const TFont& font, std::string_view utf8) {
  SizedFace& face = context.Fonts().Find(font);
  // A caption is measured before it is drawn, again and again: a kept run of the same text in
  // the same face has its advance, the sum of the glyphs' below.
  if (utf8.size() <= Runs::MaxText) {
    const TextKey key = TextKey::Of(utf8);
    for (const Run& r : context.Runs().runs.run)
      if (r.SameText(face, key, utf8)) return std::int32_t(r.advance);
  }
  std::int32_t width = 0;
  ForEachGlyph(face, utf8, [&](const Glyph& g) { width += g.advance; });
  return width;
}

std::int32_t Height(kiv::GraphicsContext& context, const TFont& font, std::string_view) {
  return context.Fonts().Find(font).CellHeight();
}

TRect Draw(kiv::GraphicsContext& context, const raster::Target& t, const TFont& font, TPoint at,
           std::string_view utf8) {
  SizedFace& face = context.Fonts().Find(font);
  // The colour as a pixel value once for the whole text: glyphs blend channel by channel.
  const PixelValue v = t.bitmap.PixelOf(ColorToRGB(font.Color()));
  const std::int64_t baseline = std::int64_t(at.Y) + t.origin.Y + face.Ascent();
  const std::int64_t left = std::int64_t(at.X) + t.origin.X;
  TRect changed;
  std::int64_t width = 0;
  Run* capture = nullptr;
  if (!DrawKept(context.Runs().runs, t, face, utf8, v, left, baseline, changed, width, capture)) {
    // The box that a run is to keep, inside the clip: the glyphs' pixels all lie in it.
    const TRect box = changed;
    changed = {};
    std::int64_t pen = left;
    ForEachGlyph(face, utf8, [&](const Glyph& g) {
      if (!g.coverage.empty())
        changed = Union(changed, DrawGlyph(t, pen + g.left, baseline - g.top, g, v));
      pen += g.advance;
    });
    width = pen - left;
    if (capture) {
      const std::size_t w = std::size_t(box.Width()), h = std::size_t(box.Height());
      capture->pixels.resize(w * h);
      raster::CopyArea(capture->pixels.data(), w, t.bitmap.Row(box.Top) + box.Left,
                       t.bitmap.Stride(), w, h);
      capture->face = &face;
    }
  }
  // The lines run under the whole advance of the text, from the cell's left edge.
  if (font.Style() & fsUnderline)
    changed = Union(changed, Blend(t, left, baseline + face.UnderlineOffset(), width,
                                   face.LineThickness(), nullptr, 0, v));
  if (font.Style() & fsStrikeOut)
    changed = Union(changed, Blend(t, left, baseline + face.StrikeOutOffset(), width,
                                   face.LineThickness(), nullptr, 0, v));
  return changed;
}

}  // namespace text

}  // namespace kiv
