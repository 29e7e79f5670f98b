#include "platform/graphics/font_cache.h"

#include FT_DRIVER_H
#include FT_MODULE_H
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kiv {

namespace text {

namespace {

// The height of a font whose Height is 0.
constexpr std::int32_t DefaultHeight = -11;

std::string Quoted(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted.append(1, '\'').append(name).append(1, '\'');
  return quoted;
}

unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
  if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: nonzero is an error
  const int fd = int(stream->descriptor.value);
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = pread(fd, buffer + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}

// FreeType closes the stream with its face, and when no face could be opened from it.
void CloseFontFile(FT_Stream stream) {
  close(int(stream->descriptor.value));
  delete stream;
}

}  // namespace

FT_Face OpenFace(FT_Library library, const std::string& file, int index) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    close(fd);
    return nullptr;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->descriptor.value = fd;
  stream->read = ReadFontFile;
  stream->close = CloseFontFile;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face face = nullptr;
  if (FT_Open_Face(library, &args, index, &face)) return nullptr;
  return face;
}

FontCache::FontCache() {
  if (FT_Init_FreeType(&library_)) throw std::runtime_error("Cannot initialise FreeType");
  // Pinned so that glyph shapes and advances do not change with the library's default.
  FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
  FT_Property_Set(library_, "truetype", "interpreter-version", &interpreter);
}

FontCache::~FontCache() {
  last_ = {};
  by_font_.clear();
  sizes_.clear();  // the sizes live on the faces
  for (auto& [key, face] : faces_) FT_Done_Face(face);
  FT_Done_FreeType(library_);
  if (config_) fontconfig_->ConfigDestroy(config_);
}

SizedFace& FontCache::Find(const TFont& font) {
  const FontKeyView key{font.Name(), font.Height() == 0 ? DefaultHeight : font.Height(),
                        TFontStyles(font.Style() & (fsBold | fsItalic))};
  // The last two fonts found, so that text drawn alternately in two styles finds both at once.
  for (const FontMap::value_type* last : last_)
    if (last && last->first.height == key.height && last->first.styles == key.styles &&
        last->first.name == key.name)
      return *last->second;
  auto found = by_font_.find(key);
  if (found == by_font_.end()) {
    SizedFace& face = Load(key);
    found = by_font_.emplace(FontKey{std::string(key.name), key.height, key.styles}, &face).first;
  }
  last_[1] = last_[0];
  last_[0] = &*found;
  return *found->second;
}

SizedFace& FontCache::Load(const FontKeyView& key) {
  const FaceFile& match = Resolve(key.name, key.styles);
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

void FontCache::SetFaceFiles(FaceFileTable table) {
  table_ = std::move(table);
  // The faces and sizes opened stay; only which file a name stands for is asked again.
  matches_.clear();
  by_font_.clear();
  last_ = {};
}

const FaceFile& FontCache::Resolve(std::string_view name, TFontStyles styles) {
  auto [it, is_new] = matches_.try_emplace({std::string(name), styles});
  if (!is_new) return it->second;
  try {
    std::optional<FaceFile> face = TableFace(table_, name, styles);
    if (!face) {
      FcConfig* config = Configuration();
      face = FontconfigFace(*fontconfig_, config, name, styles);
    }
    if (!face) throw std::runtime_error("No font face found for font " + Quoted(name));
    it->second = std::move(*face);
    return it->second;
  } catch (...) {
    matches_.erase(it);
    throw;
  }
}

// Loading the configuration reads every configuration file and the caches of all installed
// fonts; the alias table's own faces are found without it.
FcConfig* FontCache::Configuration() {
  if (!fontconfig_) fontconfig_ = LoadFontconfig();
  if (!config_) config_ = fontconfig_->InitLoadConfigAndFonts();
  if (!config_) throw std::runtime_error("Cannot load the fontconfig configuration");
  return config_;
}

FT_Face FontCache::Open(const FaceFile& match, std::string_view name) {
  auto [it, is_new] = faces_.try_emplace({match.file, match.index}, nullptr);
  if (!is_new) return it->second;
  FT_Face face = OpenFace(library_, match.file, match.index);
  if (!face || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    if (face) FT_Done_Face(face);
    faces_.erase(it);
    throw std::runtime_error("Cannot open font file '" + match.file + "' for font " + Quoted(name));
  }
  it->second = face;
  return face;
}

}  // namespace text

}  // namespace kiv
