// write_icon <out.png>: the program's icon, the same pixels the window shows, as a PNG with its
// transparency for the desktop entry. Run at build time, so the file never drifts from the code.
#include <png.h>

#include <cstdio>
#include <vector>

#include "demo/program_icon.h"

using namespace kiv;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon <out.png>\n");
    return 2;
  }
  const IconPixels pixels = ProgramIconPixels();
  std::vector<png_byte> rgba;
  rgba.reserve(pixels.size() * 4);
  for (const std::uint32_t p : pixels) {
    rgba.push_back(png_byte(p >> 16));
    rgba.push_back(png_byte(p >> 8));
    rgba.push_back(png_byte(p));
    rgba.push_back(png_byte(p >> 24));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = IconSize;
  image.height = IconSize;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[1], 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "write_icon: %s: %s\n", argv[1], image.message);
    return 1;
  }
  return 0;
}
