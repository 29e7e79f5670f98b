#pragma once
// Finding the file of a font's face. A name stands for a family: an alias's ("Arial" is
// Liberation Sans, "MS Sans Serif" is DejaVu Sans), else its own. A program that knows where its
// families' files lie may give a table of them (FontCache::SetFaceFiles): a stat of one file, where
// fontconfig would first read its whole configuration and caches. Any other family, or one whose
// file is not there, goes through fontconfig with the weight and slant that the style asks for.
// Where fontconfig offers no real bold or italic face it says so (FC_EMBOLDEN, FC_MATRIX), and the
// glyphs are emboldened or slanted instead. The library itself knows no font's path.

#include <fontconfig/fontconfig.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/sized_face.h"

namespace kiv {

namespace text {

// A face: its file, its index in the file, and what has to be synthesised on it.
struct FaceFile {
  std::string file;
  int index = 0;
  Synthesis synthesis;
  friend bool operator==(const FaceFile&, const FaceFile&) = default;
};

// The family that a font name stands for: an alias's family, else the name itself. Names compare
// ignoring ASCII case.
std::string FamilyOf(std::string_view name);

// The files of a family's faces, indexed by the style's fsBold | fsItalic bits, each holding a
// real face of that style; a program's table of them, which it supplies.
struct FamilyFiles {
  std::string family;
  std::array<std::string, 4> files;
};
using FaceFileTable = std::vector<FamilyFiles>;

// The table's file of the name's family in the style (fsBold and fsItalic only); nothing when
// the table lacks the family or the file is not installed there.
std::optional<FaceFile> TableFace(const FaceFileTable& table, std::string_view name,
                                  TFontStyles styles);

// The functions of fontconfig that finding a face calls, from the library as a font cache loads
// it for the first name that needs it: a program whose fonts are all in the alias table never
// maps it (nor the XML parser beneath it).
struct FontconfigLibrary {
  decltype(&::FcInitLoadConfigAndFonts) InitLoadConfigAndFonts;
  decltype(&::FcConfigDestroy) ConfigDestroy;
  decltype(&::FcPatternCreate) PatternCreate;
  decltype(&::FcPatternDestroy) PatternDestroy;
  decltype(&::FcPatternAddString) PatternAddString;
  decltype(&::FcPatternAddInteger) PatternAddInteger;
  decltype(&::FcPatternAddBool) PatternAddBool;
  decltype(&::FcConfigSubstitute) ConfigSubstitute;
  decltype(&::FcDefaultSubstitute) DefaultSubstitute;
  decltype(&::FcFontMatch) FontMatch;
  decltype(&::FcPatternGetString) PatternGetString;
  decltype(&::FcPatternGetInteger) PatternGetInteger;
  decltype(&::FcPatternGetBool) PatternGetBool;
  decltype(&::FcPatternGetMatrix) PatternGetMatrix;
};
// Loads the library, kept mapped for the rest of the process (its own state outlives any one
// cache), and finds its functions. Throws std::runtime_error when it cannot.
FontconfigLibrary LoadFontconfig();

// The face that fontconfig matches to the name's family in the style; nothing when it finds none.
std::optional<FaceFile> FontconfigFace(const FontconfigLibrary& fc, FcConfig* config,
                                       std::string_view name, TFontStyles styles);

}  // namespace text

}  // namespace kiv
