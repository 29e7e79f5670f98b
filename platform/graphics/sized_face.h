#pragma once
// SizedFace: one font face at one size, with its metrics and the glyphs rendered so far.
//
// Metrics come from the face's OS/2 table (usWinAscent, usWinDescent), else from hhea. For an em
// size of s pixels each is scaled by s / unitsPerEm and rounded to the nearest pixel (halves up),
// separately, and the cell is their sum. A face sized by its cell height H instead takes the em
// size round(H * unitsPerEm / (winAscent + winDescent)), its ascent round(H * winAscent /
// (winAscent + winDescent)) and its descent the rest, so that its cell is exactly H.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/graphics/types.h"

namespace kiv {

namespace text {

// A rendered glyph: anti-aliased coverage, 0 to 255, one byte per pixel, rows top to bottom.
struct Glyph {
  std::int32_t left = 0;  // from the pen position to the bitmap's left column
  std::int32_t top = 0;   // from the baseline up to the bitmap's top row
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t advance = 0;  // whole pixels
  std::vector<Byte> coverage;
  // The glyph blended in one colour over one plain background, all width x height pixels, kept
  // for the next time the two meet: a button's caption is drawn again and again over the same
  // face in the same colour. Filled and used by text::Draw; empty until then.
  struct Blended {
    std::uint32_t background = 0;
    std::uint32_t colour = 0;
    std::vector<std::uint32_t> pixels;
  };
  mutable Blended blended;
};

// How a face is sized: by its em height in pixels, or by its cell height.
struct FaceSize {
  std::int32_t pixels = 0;
  bool is_cell = false;
  friend bool operator==(const FaceSize&, const FaceSize&) = default;
};

// Glyph synthesis for faces that lack a real bold or italic.
struct Synthesis {
  bool embolden = false;
  bool oblique = false;
  friend bool operator==(const Synthesis&, const Synthesis&) = default;
};

class SizedFace {
 public:
  // Larger sizes are refused rather than rendered into glyph bitmaps of many megabytes.
  static constexpr std::int32_t MaxPixels = 2048;

  // Borrows the face, which must outlive this object; owns a size object of its own on it.
  // Throws std::runtime_error for sizes above MaxPixels.
  SizedFace(FT_Face face, FaceSize size, Synthesis synthesis);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  std::int32_t Ascent() const { return ascent_; }
  std::int32_t Descent() const { return descent_; }
  std::int32_t CellHeight() const { return ascent_ + descent_; }
  // Lines for fsUnderline and fsStrikeOut: their top row, measured down from the baseline, and
  // their thickness.
  std::int32_t UnderlineOffset() const { return underline_offset_; }
  std::int32_t StrikeOutOffset() const { return strikeout_offset_; }
  std::int32_t LineThickness() const { return line_thickness_; }

  // The glyph of a code point, the face's .notdef where it has none. Rendered on first use,
  // then served from the cache without calling FreeType.
  const Glyph& GlyphOf(char32_t code);

 private:
  const Glyph& Render(FT_UInt index);
  std::int32_t Scale(std::int32_t font_units) const;

  FT_Face face_;
  FT_Size size_ = nullptr;
  Synthesis synthesis_;
  std::int32_t em_pixels_ = 0;
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
  std::int32_t underline_offset_ = 0;
  std::int32_t strikeout_offset_ = 0;
  std::int32_t line_thickness_ = 1;
  std::array<const Glyph*, 128> ascii_{};
  std::unordered_map<char32_t, const Glyph*> by_code_;
  std::unordered_map<FT_UInt, Glyph> by_index_;
};

}  // namespace text

}  // namespace kiv
