/*
 * Sizes one FreeType face to a pixel em, works out its ascent, descent, underline and strike-out
 * lines in pixels, and renders glyphs on demand into one-byte coverage maps. The constructor
 * derives the em size from the requested em or cell height, then gives the face a size object of
 * its own. GlyphOf looks a code point up in an array for ASCII or a map for the rest, and else
 * asks Render, which caches by glyph index so that code points sharing a glyph share one render.
 * Render activates this object's size before each load, so loads use it whatever size the face has
 * active.
 */
#include "platform/graphics/sized_face.h"

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kiv {

namespace text {

namespace {

// Drawing and measuring load every glyph the same way: hinted outlines (never embedded
// bitmaps, which may be one-bit), rendered to anti-aliased grey.
constexpr FT_Int32 LoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP;

// a * b / c rounded to the nearest integer, halves away from zero; c > 0.
std::int32_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  // Example: 7*1/2 gives 4 and -7*1/2 gives -4.
  const std::int64_t p = a * b;
  return std::int32_t(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

struct VerticalMetrics {
  std::int32_t ascent;   // font units, above the baseline
  std::int32_t descent;  // font units, below the baseline, positive
};

// Falls back from OS/2 win metrics, to the face's ascender and descender, to the whole em as
// ascent; the sum is positive in the first two cases.
VerticalMetrics MetricsOf(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    return {os2->usWinAscent, os2->usWinDescent};
  if (face->ascender - face->descender > 0) return {face->ascender, -face->descender};
  return {face->units_per_EM, 0};
}

}  // namespace

SizedFace::SizedFace(FT_Face face, FaceSize size, Synthesis synthesis)
    : face_(face), synthesis_(synthesis) {
  if (size.pixels > MaxPixels)
    throw std::runtime_error("Font size of " + std::to_string(size.pixels) +
                             " pixels is too large (at most " + std::to_string(MaxPixels) + ")");
  const std::int32_t upem = face->units_per_EM;
  const VerticalMetrics m = MetricsOf(face);
  const std::int32_t cell_units = m.ascent + m.descent;
  // Example: cell 16, unitsPerEm 2048, winAscent 1900, winDescent 500 (2400 units): em
  // round(13.65)=14, ascent round(12.67)=13, descent 3.
  if (size.is_cell) {
    em_pixels_ = MulDivRound(size.pixels, upem, cell_units);
    ascent_ = MulDivRound(size.pixels, m.ascent, cell_units);
    descent_ = size.pixels - ascent_;
  } else {
    em_pixels_ = size.pixels;
    ascent_ = MulDivRound(size.pixels, m.ascent, upem);
    descent_ = MulDivRound(size.pixels, m.descent, upem);
  }
  // A size of 0 pixels still asks FreeType for a 1-pixel em.
  em_pixels_ = std::max(em_pixels_, 1);

  if (FT_New_Size(face_, &size_) || FT_Activate_Size(size_) ||
      FT_Set_Pixel_Sizes(face_, 0, FT_UInt(em_pixels_))) {
    // A throwing constructor runs no destructor, so a size made before the failure is freed here.
    if (size_) FT_Done_Size(size_);
    const std::string family = face->family_name ? face->family_name : "?";
    throw std::runtime_error("Cannot size font face '" + family + "' to " +
                             std::to_string(em_pixels_) + " pixels");
  }

  line_thickness_ = std::max(1, Scale(face->underline_thickness));
  // FreeType's underline position is negative below the baseline; negating it gives the distance
  // down, less half the thickness for the top row.
  underline_offset_ = Scale(-face->underline_position) - line_thickness_ / 2;
  // The underline stays inside the cell, below the baseline where the cell allows it.
  underline_offset_ = std::max(0, std::min(underline_offset_, descent_ - line_thickness_));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const std::int32_t strike_units = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0
                                        ? os2->yStrikeoutPosition
                                        : upem / 4;
  // Negative: the strike-out lies above the baseline, a quarter em up when the table gives none.
  strikeout_offset_ = -Scale(strike_units);
}

SizedFace::~SizedFace() { FT_Done_Size(size_); }

std::int32_t SizedFace::Scale(std::int32_t font_units) const {
  return MulDivRound(font_units, em_pixels_, face_->units_per_EM);
}

const Glyph& SizedFace::GlyphOf(char32_t code) {
  // Null array entries mean not looked up yet.
  if (code < ascii_.size() && ascii_[code]) return *ascii_[code];
  if (code >= ascii_.size()) {
    const auto found = by_code_.find(code);
    if (found != by_code_.end()) return *found->second;
  }
  // Index 0 for code points the face lacks, so those all share the .notdef render.
  const Glyph& glyph = Render(FT_Get_Char_Index(face_, code));
  if (code < ascii_.size())
    ascii_[code] = &glyph;
  else
    by_code_.emplace(code, &glyph);
  return glyph;
}

const Glyph& SizedFace::Render(FT_UInt index) {
  // A glyph left empty by a failed load stays cached, so the load is not retried.
  const auto [it, is_new] = by_index_.try_emplace(index);
  Glyph& glyph = it->second;
  if (!is_new) return glyph;

  FT_Activate_Size(size_);
  // A glyph that fails to load draws nothing and takes no room; .notdef stands in first.
  if (FT_Load_Glyph(face_, index, LoadFlags) && (index == 0 || FT_Load_Glyph(face_, 0, LoadFlags)))
    return glyph;
  FT_GlyphSlot slot = face_->glyph;
  if (synthesis_.oblique) FT_GlyphSlot_Oblique(slot);
  if (synthesis_.embolden) FT_GlyphSlot_Embolden(slot);
  // The 26.6 advance rounded to whole pixels: 10.5 px (672) gives 11.
  glyph.advance = std::int32_t((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return glyph;

  const FT_Bitmap& b = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = std::int32_t(b.width);
  glyph.height = std::int32_t(b.rows);
  glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
  const bool grey = b.pixel_mode == FT_PIXEL_MODE_GRAY;
  // 256 grey levels give a divisor of 255, leaving values as they are; other pixel modes leave the
  // zeros that resize wrote.
  const std::int32_t levels = grey && b.num_grays > 1 ? b.num_grays - 1 : 255;
  for (std::int32_t y = 0; y < glyph.height; ++y) {
    // A negative pitch stores the rows bottom to top.
    const std::ptrdiff_t pitch = std::abs(b.pitch);
    const unsigned char* row = b.buffer + (b.pitch >= 0 ? y : glyph.height - 1 - y) * pitch;
    Byte* out = glyph.coverage.data() + std::size_t(y) * std::size_t(glyph.width);
    for (std::int32_t x = 0; x < glyph.width; ++x) {
      if (grey)
        out[x] = Byte(MulDivRound(row[x], 255, levels));
      else if (b.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    }
  }
  return glyph;
}

}  // namespace text

}  // namespace kiv
