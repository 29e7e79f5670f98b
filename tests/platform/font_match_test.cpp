// Finding faces: the alias table's installed files are the faces that fontconfig would choose,
// and a cache that draws only with them never loads fontconfig.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/graphics/font_cache.h"
#include "platform/graphics/font_match.h"

namespace text {

void PrintTo(const FaceFile& f, std::ostream* os) {
  *os << f.file << " #" << f.index << (f.synthesis.embolden ? " emboldened" : "")
      << (f.synthesis.oblique ? " slanted" : "");
}

}  // namespace text

namespace {

struct Face {
  const char* name;
  TFontStyles styles;
};
void PrintTo(const Face& f, std::ostream* os) { *os << f.name << " styles " << int(f.styles); }

constexpr Face AliasFaces[] = {
    {"Arial", 0},
    {"Arial", fsBold},
    {"Arial", fsItalic},
    {"Arial", fsBold | fsItalic},
    {"MS Sans Serif", 0},
    {"MS Sans Serif", fsBold},
    {"MS Sans Serif", fsItalic},
    {"MS Sans Serif", fsBold | fsItalic},
};

// Every file of the table, or nothing when one of them is not installed.
std::optional<std::set<std::string>> InstalledAliasFiles() {
  std::set<std::string> files;
  for (const Face& f : AliasFaces) {
    const std::optional<text::FaceFile> face = text::InstalledAliasFace(f.name, f.styles);
    if (!face) return std::nullopt;
    files.insert(face->file);
  }
  return files;
}

TEST(FontMatch, InstalledAliasFaceOnlyForAliasesInAnyCase) {
  if (!InstalledAliasFiles()) GTEST_SKIP() << "the alias table's files are not installed here";
  EXPECT_EQ(text::InstalledAliasFace("arial", fsBold), text::InstalledAliasFace("Arial", fsBold));
  EXPECT_EQ(text::InstalledAliasFace("ms sans serif", 0),
            text::InstalledAliasFace("MS Sans Serif", 0));
  // Underline and strike-out are drawn lines, not faces.
  EXPECT_EQ(text::InstalledAliasFace("Arial", fsItalic | fsUnderline | fsStrikeOut),
            text::InstalledAliasFace("Arial", fsItalic));
  // The families themselves and other names are fontconfig's.
  EXPECT_EQ(text::InstalledAliasFace("Liberation Sans", 0), std::nullopt);
  EXPECT_EQ(text::InstalledAliasFace("Arial Black", 0), std::nullopt);
  EXPECT_EQ(text::InstalledAliasFace("", 0), std::nullopt);
}

class AliasFace : public testing::TestWithParam<Face> {
 protected:
  static void SetUpTestSuite() { config_ = FcInitLoadConfigAndFonts(); }
  static void TearDownTestSuite() {
    if (config_) FcConfigDestroy(config_);
    config_ = nullptr;
  }
  static FcConfig* config_;
};
FcConfig* AliasFace::config_ = nullptr;

TEST_P(AliasFace, IsTheFileThatFontconfigChooses) {
  const Face& f = GetParam();
  const std::optional<std::set<std::string>> table_files = InstalledAliasFiles();
  if (!table_files) GTEST_SKIP() << "the alias table's files are not installed here";
  ASSERT_NE(config_, nullptr);
  const std::optional<text::FaceFile> chosen =
      text::FontconfigFace(text::LoadFontconfig(), config_, f.name, f.styles);
  ASSERT_TRUE(chosen.has_value());
  // Another copy of the family elsewhere may win with fontconfig; then this machine's fonts
  // differ from the ones the table names, which says nothing of the table.
  if (!table_files->contains(chosen->file))
    GTEST_SKIP() << "fontconfig chooses " << chosen->file << " here";
  EXPECT_EQ(text::InstalledAliasFace(f.name, f.styles), chosen);
}

INSTANTIATE_TEST_SUITE_P(Table, AliasFace, testing::ValuesIn(AliasFaces));

TFont Font(const char* name, TFontStyles styles) {
  TFont font;
  font.SetName(name);
  font.SetHeight(-13);
  font.SetStyle(styles);
  return font;
}

TEST(FontCache, DrawsTheAliasesWithoutFontconfigAndOtherNamesWithIt) {
  if (!InstalledAliasFiles()) GTEST_SKIP() << "the alias table's files are not installed here";
  auto cache = std::make_unique<text::FontCache>();
  for (const Face& f : AliasFaces) cache->Find(Font(f.name, f.styles)).GlyphOf(U'g');
  EXPECT_FALSE(cache->HasLoadedFontconfig());
  cache->Find(Font("DejaVu Serif", 0)).GlyphOf(U'g');
  EXPECT_TRUE(cache->HasLoadedFontconfig());
}

}  // namespace

// Opening a face by reading its file in parts: the same faces and glyphs as mapping the file
// whole, null for what is not a font, and no file left open either way.
TEST(FontFile, ReadInPartsGivesTheSameGlyphsAndClosesWhatItOpens) {
  const std::optional<std::set<std::string>> files = InstalledAliasFiles();
  if (!files) GTEST_SKIP() << "the alias table's files are not installed here";
  const auto open_files = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const auto before = open_files();

  const std::string dir = ::testing::TempDir();
  const std::string& font = *files->begin();
  std::ifstream in(font, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  in.close();
  std::ofstream(dir + "truncated.ttf", std::ios::binary).write(head, sizeof head);
  std::ofstream(dir + "text.ttf") << "not a font\n";
  for (const std::string& bad :
       {dir + "truncated.ttf", dir + "text.ttf", dir + "missing.ttf", dir}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(text::OpenFace(library, bad, 0), nullptr);
  }

  // Each glyph's advance and coverage, rendered from both.
  const auto glyphs = [](FT_Face face) {
    std::string out;
    FT_Set_Pixel_Sizes(face, 0, 20);
    for (const char c : std::string("Agj&@W")) {
      EXPECT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER), 0);
      const FT_Bitmap& b = face->glyph->bitmap;
      out += std::to_string(face->glyph->advance.x) + ":" + std::to_string(b.width) + "x" +
             std::to_string(b.rows) + ":";
      for (unsigned y = 0; y < b.rows; ++y)
        out.append(reinterpret_cast<const char*>(b.buffer + y * unsigned(b.pitch)), b.width);
    }
    return out;
  };
  for (const std::string& file : *files) {
    SCOPED_TRACE(file);
    FT_Face mapped = nullptr;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &mapped), 0);
    FT_Face read = text::OpenFace(library, file, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->num_glyphs, mapped->num_glyphs);
    EXPECT_EQ(glyphs(read), glyphs(mapped));
    FT_Done_Face(mapped);
    FT_Done_Face(read);
  }
  EXPECT_EQ(open_files(), before);
  FT_Done_FreeType(library);
}
