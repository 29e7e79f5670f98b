#pragma once
// FontCache: finds the face of a TFont and keeps every face, size and glyph it has loaded until
// the program ends. Single-threaded.
//
// A name is looked up in a fixed alias table first ("Arial" is Liberation Sans, "MS Sans Serif"
// is DejaVu Sans), then, alias or not, through fontconfig with the weight and slant that the
// style asks for. Where fontconfig offers no real bold or italic face it says so (FC_EMBOLDEN,
// FC_MATRIX), and the glyphs are emboldened or slanted instead.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/graphics/font.h"
#include "platform/graphics/sized_face.h"

namespace text {

class FontCache {
 public:
  static FontCache& Instance();

  // The face and size of a font: after the first call with the same name, height and style,
  // a few comparisons and no allocation. Throws std::runtime_error when no face can be found.
  SizedFace& Find(const TFont& font);

 private:
  struct FontKey {
    std::string name;
    std::int32_t height;
    TFontStyles styles;  // fsBold and fsItalic only: the other styles draw lines
  };
  struct FontKeyView {
    std::string_view name;
    std::int32_t height;
    TFontStyles styles;
  };
  struct KeyLess {
    using is_transparent = void;
    static auto Tie(const FontKey& k) {
      return std::tuple(std::string_view(k.name), k.height, k.styles);
    }
    static auto Tie(const FontKeyView& k) { return std::tuple(k.name, k.height, k.styles); }
    template <class A, class B> bool operator()(const A& a, const B& b) const {
      return Tie(a) < Tie(b);
    }
  };
  struct Match {
    std::string file;
    int index = 0;
    Synthesis synthesis;
  };
  using FontMap = std::map<FontKey, SizedFace*, KeyLess>;

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  SizedFace& Load(const FontKeyView& key);
  const Match& Resolve(std::string_view name, TFontStyles styles);
  FT_Face Open(const Match& match, std::string_view name);

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::map<std::pair<std::string, TFontStyles>, Match> matches_;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<std::tuple<FT_Face, bool, bool, std::int32_t, bool>, std::unique_ptr<SizedFace>> sizes_;
  FontMap by_font_;
  const FontMap::value_type* last_ = nullptr;
};

}  // namespace text
