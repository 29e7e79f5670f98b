#pragma once
// FontCache: finds the face of a TFont and keeps every face, size and glyph it has loaded for
// as long as it lives. A graphics context owns one and sets its thread rule
// (graphics_context.h).
//
// Faces are found as font_match.h says. Fontconfig's configuration is loaded on the first name
// that needs it, so a program that draws only with the faces of the table it gave never loads
// it.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/graphics/font.h"
#include "platform/graphics/font_match.h"
#include "platform/graphics/sized_face.h"

namespace kiv {

namespace text {

// Opens face INDEX of a font file, read in the parts that FreeType asks for rather than mapped
// whole (a mapped file is resident in blocks of 64 KiB around every part read once; the parts
// a face keeps are a fraction of it). Null when the file cannot be read or is not a font.
FT_Face OpenFace(FT_Library library, const std::string& file, int index);

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The face and size of a font: after the first call with the same name, height and style,
  // a few comparisons and no allocation. Throws std::runtime_error when no face can be found.
  SizedFace& Find(const TFont& font);

  // The program's table of font files, looked up before fontconfig (font_match.h). Names found
  // before are found again with it.
  void SetFaceFiles(FaceFileTable table);

  // Whether a name has needed fontconfig, whose configuration this cache then holds.
  bool HasLoadedFontconfig() const { return config_ != nullptr; }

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
  using FontMap = std::map<FontKey, SizedFace*, KeyLess>;

  SizedFace& Load(const FontKeyView& key);
  const FaceFile& Resolve(std::string_view name, TFontStyles styles);
  FcConfig* Configuration();
  FT_Face Open(const FaceFile& match, std::string_view name);

  FT_Library library_ = nullptr;
  std::optional<FontconfigLibrary> fontconfig_;  // loaded with the configuration
  FcConfig* config_ = nullptr;
  FaceFileTable table_;
  std::map<std::pair<std::string, TFontStyles>, FaceFile> matches_;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  std::map<std::tuple<FT_Face, bool, bool, std::int32_t, bool>, std::unique_ptr<SizedFace>> sizes_;
  FontMap by_font_;
  std::array<const FontMap::value_type*, 2> last_{};  // the latest first
};

}  // namespace text

}  // namespace kiv
