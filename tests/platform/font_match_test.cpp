// Finding faces: a table's installed files (the demonstration's) are the faces that fontconfig
// would choose, a table is looked up by the family a name stands for, and a cache that draws only
// with the table's faces never loads fontconfig while one without a table always does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "demo/program_fonts.h"
#include "platform/graphics/font_cache.h"
#include "platform/graphics/font_match.h"

using namespace kiv;

namespace kiv::text {

void PrintTo(const FaceFile& f, std::ostream* os) {
  *os << f.file << " #" << f.index << (f.synthesis.embolden ? " emboldened" : "")
      << (f.synthesis.oblique ? " slanted" : "");
}

}  // namespace kiv::text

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

// Every file of the demonstration's table, or nothing when one of them is not installed.
std::optional<std::set<std::string>> InstalledAliasFiles() {
  std::set<std::string> files;
  for (const Face& f : AliasFaces) {
    const std::optional<text::FaceFile> face = text::TableFace(DemoFontFiles(), f.name, f.styles);
    if (!face) return std::nullopt;
    files.insert(face->file);
  }
  return files;
}

// A table of files made here: each style's file of a family, one of them missing.
TEST(FontMatch, ATableIsLookedUpByTheFamilyANameStandsFor) {
  const std::string dir = ::testing::TempDir() + "face_table/";
  std::filesystem::create_directories(dir);
  for (const char* file : {"regular.ttf", "bold.ttf", "italic.ttf"}) std::ofstream(dir + file);
  const text::FaceFileTable table = {
      {"Liberation Sans",
       {dir + "regular.ttf", dir + "bold.ttf", dir + "italic.ttf", dir + "missing.ttf"}},
      {"Other", {dir + "regular.ttf", "", "", ""}},
  };
  const struct {
    const char* name;
    TFontStyles styles;
    const char* file;  // null: not the table's
  } cases[] = {
      {"Liberation Sans", 0, "regular.ttf"},
      {"liberation sans", fsBold, "bold.ttf"},  // names compare ignoring case
      {"Arial", fsItalic, "italic.ttf"},        // an alias stands for its family
      {"ARIAL", fsBold, "bold.ttf"},
      // Underline and strike-out are drawn lines, not faces.
      {"Arial", fsItalic | fsUnderline | fsStrikeOut, "italic.ttf"},
      {"Arial", fsBold | fsItalic, nullptr},  // the file is not there
      {"Other", fsBold, nullptr},             // the table names no file for the style
      {"MS Sans Serif", 0, nullptr},          // a family that the table lacks
      {"Arial Black", 0, nullptr},
      {"", 0, nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<text::FaceFile> face = text::TableFace(table, c.name, c.styles);
    if (c.file)
      EXPECT_EQ(face, (text::FaceFile{dir + c.file, 0, {}})) << c.name << " " << int(c.styles);
    else
      EXPECT_EQ(face, std::nullopt) << c.name << " " << int(c.styles);
  }
  EXPECT_EQ(text::TableFace({}, "Arial", 0), std::nullopt);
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
  EXPECT_EQ(text::TableFace(DemoFontFiles(), f.name, f.styles), chosen);
}

INSTANTIATE_TEST_SUITE_P(Table, AliasFace, testing::ValuesIn(AliasFaces));

TFont Font(const char* name, TFontStyles styles) {
  TFont font;
  font.SetName(name);
  font.SetHeight(-13);
  font.SetStyle(styles);
  return font;
}

TEST(FontCache, DrawsTheTablesFacesWithoutFontconfigAndOtherNamesWithIt) {
  if (!InstalledAliasFiles()) GTEST_SKIP() << "the alias table's files are not installed here";
  auto cache = std::make_unique<text::FontCache>();
  cache->SetFaceFiles(DemoFontFiles());
  for (const Face& f : AliasFaces) cache->Find(Font(f.name, f.styles)).GlyphOf(U'g');
  EXPECT_FALSE(cache->HasLoadedFontconfig());
  cache->Find(Font("DejaVu Serif", 0)).GlyphOf(U'g');
  EXPECT_TRUE(cache->HasLoadedFontconfig());
}

// The library knows no font's path: without a table even the aliases are fontconfig's, and
// they draw the same glyphs.
TEST(FontCache, WithoutATableEveryNameGoesThroughFontconfig) {
  if (!InstalledAliasFiles()) GTEST_SKIP() << "the alias table's files are not installed here";
  auto plain = std::make_unique<text::FontCache>();
  auto tabled = std::make_unique<text::FontCache>();
  tabled->SetFaceFiles(DemoFontFiles());
  const TFont arial = Font("Arial", fsBold);
  EXPECT_EQ(plain->Find(arial).GlyphOf(U'g').advance, tabled->Find(arial).GlyphOf(U'g').advance);
  EXPECT_TRUE(plain->HasLoadedFontconfig());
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
