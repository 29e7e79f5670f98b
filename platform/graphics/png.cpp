#include "platform/graphics/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kiv {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, const std::string& reason) {
  throw std::runtime_error(std::string(what) + " '" + path + "': " + reason);
}

// Frees libpng's state however the read or write ends.
struct Image {
  png_image image{};
  Image() { image.version = PNG_IMAGE_VERSION; }
  ~Image() { png_image_free(&image); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
};

// Images are kept to what a Bitmap of 32-bit pixels can address without overflow.
constexpr png_uint_32 kMaxSide = 1u << 15;

}  // namespace

// The file is written beside its final name and renamed into place, so a failed write never
// leaves a truncated picture under that name.
void WritePng(const Bitmap& bitmap, const std::string& path) {
  const auto w = bitmap.Width(), h = bitmap.Height();
  if (w <= 0 || h <= 0) Fail("Cannot write PNG", path, "the bitmap is empty");
  std::vector<png_byte> rgb(std::size_t(w) * std::size_t(h) * 3);
  png_byte* out = rgb.data();
  for (std::int32_t y = 0; y < h; ++y) {
    const PixelValue* row = bitmap.Row(y);
    for (std::int32_t x = 0; x < w; ++x) {
      const TColor c = bitmap.ColorOf(row[x]);
      *out++ = GetRValue(c);
      *out++ = GetGValue(c);
      *out++ = GetBValue(c);
    }
  }

  Image png;
  png.image.width = png_uint_32(w);
  png.image.height = png_uint_32(h);
  png.image.format = PNG_FORMAT_RGB;
  const std::string part = path + ".part";
  errno = 0;
  if (!png_image_write_to_file(&png.image, part.c_str(), 0, rgb.data(), 0, nullptr)) {
    const std::string reason = png.image.message[0] ? png.image.message : std::strerror(errno);
    std::remove(part.c_str());
    Fail("Cannot write PNG", path, reason);
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(part.c_str());
    Fail("Cannot write PNG", path, reason);
  }
}

// Any PNG that libpng reads is accepted; colours are converted to 8-bit RGB and an alpha channel
// is dropped, keeping the colour values as stored.
Bitmap ReadPng(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    png_byte signature[8] = {};
    const std::size_t n = std::fread(signature, 1, sizeof signature, f);
    std::fclose(f);
    if (n != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
      Fail("Cannot read PNG", path, "not a PNG file");
  }
  Image png;
  if (!png_image_begin_read_from_file(&png.image, path.c_str()))
    Fail("Cannot read PNG", path, png.image.message);
  const png_uint_32 w = png.image.width, h = png.image.height;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
    Fail("Cannot read PNG", path,
         "unsupported size " + std::to_string(w) + " x " + std::to_string(h));
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr))
    Fail("Cannot read PNG", path, png.image.message);

  Bitmap bitmap{std::int32_t(w), std::int32_t(h)};
  const png_byte* in = rgba.data();
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    PixelValue* row = bitmap.Row(y);
    for (std::int32_t x = 0; x < bitmap.Width(); ++x, in += 4)
      row[x] = bitmap.PixelOf(RGB(in[0], in[1], in[2]));
  }
  return bitmap;
}

}  // namespace kiv
