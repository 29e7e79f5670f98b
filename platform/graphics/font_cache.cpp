#include "platform/graphics/font_cache.h"

#include FT_DRIVER_H
#include FT_MODULE_H

#include <cctype>
#include <stdexcept>

namespace text {

namespace {

// The height of a font whose Height is 0.
constexpr std::int32_t DefaultHeight = -11;

struct Alias {
  std::string_view name;
  const char* family;
};
constexpr Alias Aliases[] = {{"Arial", "Liberation Sans"}, {"MS Sans Serif", "DejaVu Sans"}};

// Font names compare as the platform compares them, ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string FamilyOf(std::string_view name) {
  for (const Alias& alias : Aliases)
    if (SameName(alias.name, name)) return alias.family;
  return std::string(name);
}

std::string Quoted(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted.append(1, '\'').append(name).append(1, '\'');
  return quoted;
}

}  // namespace

FontCache& FontCache::Instance() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  if (FT_Init_FreeType(&library_)) throw std::runtime_error("Cannot initialise FreeType");
  // Pinned so that glyph shapes and advances do not change with the library's default.
  FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
  FT_Property_Set(library_, "truetype", "interpreter-version", &interpreter);
  config_ = FcInitLoadConfigAndFonts();
  if (!config_) {
    FT_Done_FreeType(library_);
    throw std::runtime_error("Cannot load the fontconfig configuration");
  }
}

FontCache::~FontCache() {
  last_ = nullptr;
  by_font_.clear();
  sizes_.clear();  // the sizes live on the faces
  for (auto& [key, face] : faces_) FT_Done_Face(face);
  FT_Done_FreeType(library_);
  FcConfigDestroy(config_);
}

SizedFace& FontCache::Find(const TFont& font) {
  const FontKeyView key{font.Name(), font.Height() == 0 ? DefaultHeight : font.Height(),
                        TFontStyles(font.Style() & (fsBold | fsItalic))};
  const KeyLess less;
  if (last_ && !less(last_->first, key) && !less(key, last_->first)) return *last_->second;
  auto found = by_font_.find(key);
  if (found == by_font_.end()) {
    SizedFace& face = Load(key);
    found = by_font_.emplace(FontKey{std::string(key.name), key.height, key.styles}, &face).first;
  }
  last_ = &*found;
  return *found->second;
}

SizedFace& FontCache::Load(const FontKeyView& key) {
  const Match& match = Resolve(key.name, key.styles);
  const FT_Face face = Open(match, key.name);
  // The most negative height has no positive counterpart; any height that large is refused.
  const std::int32_t pixels = key.height < -SizedFace::MaxPixels ? SizedFace::MaxPixels + 1
                              : key.height < 0                   ? -key.height
                                                                 : key.height;
  const FaceSize size{pixels, key.height > 0};
  auto& sized =
      sizes_[{face, match.synthesis.embolden, match.synthesis.oblique, size.pixels, size.is_cell}];
  if (!sized) sized = std::make_unique<SizedFace>(face, size, match.synthesis);
  return *sized;
}

const FontCache::Match& FontCache::Resolve(std::string_view name, TFontStyles styles) {
  auto [it, is_new] = matches_.try_emplace({std::string(name), styles});
  if (!is_new) return it->second;
  try {
    const bool bold = styles & fsBold, italic = styles & fsItalic;
    FcPattern* pattern = FcPatternCreate();
    const std::string family = FamilyOf(name);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);

    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) {
      if (found) FcPatternDestroy(found);
      throw std::runtime_error("No font face found for font " + Quoted(name));
    }
    Match& match = it->second;
    match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    FcBool embolden = FcFalse;
    FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    const bool slanted =
        FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
    // Without a synthesis rule in the configuration fontconfig may answer a lighter or upright
    // face silently; its weight and slant tell.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    match.synthesis.embolden = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
    match.synthesis.oblique = italic && (slanted || slant == FC_SLANT_ROMAN);
    FcPatternDestroy(found);
    return match;
  } catch (...) {
    matches_.erase(it);
    throw;
  }
}

FT_Face FontCache::Open(const Match& match, std::string_view name) {
  auto [it, is_new] = faces_.try_emplace({match.file, match.index}, nullptr);
  if (!is_new) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library_, match.file.c_str(), match.index, &face) || !FT_IS_SCALABLE(face) ||
      face->units_per_EM == 0) {
    if (face) FT_Done_Face(face);
    faces_.erase(it);
    throw std::runtime_error("Cannot open font file '" + match.file + "' for font " + Quoted(name));
  }
  it->second = face;
  return face;
}

}  // namespace text
