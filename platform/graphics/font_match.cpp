/*
 * Turns a font name and its bold and italic bits into the file of a face. FamilyOf maps the name
 * through the alias list, ignoring ASCII case. TableFace looks that family up in the program's
 * table and checks that the file for the style exists. FontconfigFace asks fontconfig for a face
 * of the family with the style's weight and slant, and works out whether bold or slant must be
 * synthesised. LoadFontconfig opens the library at run time and finds its functions, so the
 * fontconfig calls here go only through the struct it returns.
 */
#include "platform/graphics/font_match.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <stdexcept>

namespace kiv {

namespace text {

namespace {

// A name that window descriptions use and the family of free fonts that stands in for it with the
// same metrics.
struct Alias {
  std::string_view name;
  const char* family;
};
constexpr Alias Aliases[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
};
// TableFace indexes the table's four files by these bits, so they must be bits 0 and 1, giving
// indexes 0 to 3.
static_assert((fsBold | fsItalic) == 3);

// Font names compare as the platform compares them, ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Each byte is cast to unsigned char before tolower, which is undefined for other negative
  // values; "ARIAL" thus matches "Arial".
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

const Alias* AliasOf(std::string_view name) {
  for (const Alias& alias : Aliases)
    if (SameName(alias.name, name)) return &alias;
  return nullptr;
}

bool IsFile(const char* path) {
  struct stat s {};
  // A missing path or a directory gives false, so TableFace returns nothing and the caller falls
  // back to fontconfig.
  return ::stat(path, &s) == 0 && S_ISREG(s.st_mode);
}

}  // namespace

std::string FamilyOf(std::string_view name) {
  const Alias* alias = AliasOf(name);
  return alias ? alias->family : std::string(name);
}

std::optional<FaceFile> TableFace(const FaceFileTable& table, std::string_view name,
                                  TFontStyles styles) {
  const std::string family = FamilyOf(name);
  for (const FamilyFiles& entry : table) {
    // The first entry of the family decides: a later entry with the same family is never looked
    // at, even when this one's file is empty or missing.
    if (!SameName(entry.family, family)) continue;
    // Other style bits are masked off; bold with italic (3) picks files[3].
    const std::string& file = entry.files[styles & (fsBold | fsItalic)];
    if (file.empty() || !IsFile(file.c_str())) return std::nullopt;
    // Index 0 and no synthesis, since each table file holds a real face of that style.
    return FaceFile{file, 0, {}};
  }
  return std::nullopt;
}

FontconfigLibrary LoadFontconfig() {
  // The handle is never closed, so the function pointers stay valid after any cache is gone.
  void* handle = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(std::string("Cannot load fontconfig: ") + dlerror());
  // F is deduced from each member's pointer type, and any missing symbol throws, so a returned
  // struct has all fourteen pointers set.
  const auto get = [handle]<class F>(F& entry, const char* symbol) {
    entry = reinterpret_cast<F>(dlsym(handle, symbol));
    if (!entry) throw std::runtime_error(std::string("fontconfig has no ") + symbol);
  };
  FontconfigLibrary f{};
  get(f.InitLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
  get(f.ConfigDestroy, "FcConfigDestroy");
  get(f.PatternCreate, "FcPatternCreate");
  get(f.PatternDestroy, "FcPatternDestroy");
  get(f.PatternAddString, "FcPatternAddString");
  get(f.PatternAddInteger, "FcPatternAddInteger");
  get(f.PatternAddBool, "FcPatternAddBool");
  get(f.ConfigSubstitute, "FcConfigSubstitute");
  get(f.DefaultSubstitute, "FcDefaultSubstitute");
  get(f.FontMatch, "FcFontMatch");
  get(f.PatternGetString, "FcPatternGetString");
  get(f.PatternGetInteger, "FcPatternGetInteger");
  get(f.PatternGetBool, "FcPatternGetBool");
  get(f.PatternGetMatrix, "FcPatternGetMatrix");
  return f;
}

std::optional<FaceFile> FontconfigFace(const FontconfigLibrary& fc, FcConfig* config,
                                       std::string_view name, TFontStyles styles) {
  const bool bold = styles & fsBold, italic = styles & fsItalic;
  FcPattern* pattern = fc.PatternCreate();
  const std::string family = FamilyOf(name);
  fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.PatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc.PatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc.ConfigSubstitute(config, pattern, FcMatchPattern);
  fc.DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = fc.FontMatch(config, pattern, &result);
  // The query pattern is no longer needed; found is a new pattern owned here and destroyed on
  // every path below.
  fc.PatternDestroy(pattern);

  FcChar8* file = nullptr;
  if (!found || fc.PatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) {
    if (found) fc.PatternDestroy(found);
    return std::nullopt;
  }
  // The file string points into found, so it is copied before found is destroyed.
  FaceFile face{reinterpret_cast<const char*>(file), 0, {}};
  // The index stays 0 when the match has none.
  fc.PatternGetInteger(found, FC_INDEX, 0, &face.index);
  FcBool embolden = FcFalse;
  fc.PatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
  FcMatrix* matrix = nullptr;
  const bool slanted =
      fc.PatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
  // Without a synthesis rule in the configuration fontconfig may answer a lighter or upright
  // face silently; its weight and slant tell.
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  fc.PatternGetInteger(found, FC_WEIGHT, 0, &weight);
  fc.PatternGetInteger(found, FC_SLANT, 0, &slant);
  // A regular face matched for a bold request has a weight below demibold, so emboldening is set
  // even without FC_EMBOLDEN.
  face.synthesis.embolden = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
  // A shearing matrix or an upright face under an italic request means the glyphs must be slanted;
  // an oblique face counts as real.
  face.synthesis.oblique = italic && (slanted || slant == FC_SLANT_ROMAN);
  fc.PatternDestroy(found);
  return face;
}

}  // namespace text

}  // namespace kiv
