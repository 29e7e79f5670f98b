#pragma once
// GraphicsContext: the one owner of everything that drawing keeps from one call to the next.
//
//   what                    key                                   kept until
//   fonts (FontCache)       name, height, bold and italic         the context goes
//     font lookup           fontconfig's functions and setup      the context goes
//     faces, sizes          file and index; face and size (the    the context goes
//                           scaled fonts of a scaled surface too)
//     glyph coverage        code point, in its sized face         the context goes
//     blended glyph pixels  glyph, background and colour          the next other background or
//                                                                 colour (compared at each use)
//   text runs               face, text, colour, background        replaced in turn; a run over a
//                                                                 picture is used only where the
//                                                                 bitmap still holds that picture
//   figure rows             width, height, corner, pen width      replaced in turn
//
// Every cache is a pure function of its key, so a cold context draws the same pixels as a warm
// one, and two contexts draw the same pixels as each other.
//
// Threads: a context is used by one thread at a time. Two threads that draw at once each use a
// context of their own, or hold one lock around every drawing call on a shared one.
//
// Lifetime: whoever owns the surfaces owns the context (an application for its forms, an
// offscreen host for its controls) and destroys it after them. Nothing outside the context
// points into it between two drawing calls.

#include <memory>

namespace kiv {

namespace text {
class FontCache;
struct RunCache;
struct RunCacheDeleter {
  void operator()(RunCache* runs) const;
};
}  // namespace text

namespace raster {
struct RowCache;
struct RowCacheDeleter {
  void operator()(RowCache* rows) const;
};
}  // namespace raster

class GraphicsContext {
 public:
  GraphicsContext();
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // Made on first use, so that a context that never draws text never starts FreeType.
  text::FontCache& Fonts();
  text::RunCache& Runs() { return *runs_; }
  raster::RowCache& Rows() { return *rows_; }

 private:
  std::unique_ptr<text::FontCache> fonts_;
  std::unique_ptr<text::RunCache, text::RunCacheDeleter> runs_;
  std::unique_ptr<raster::RowCache, raster::RowCacheDeleter> rows_;
};

}  // namespace kiv
