// png_same EXPECTED ACTUAL: exit 0 when both pictures have the same size and every pixel the same
// colour, else exit 1 naming the file and the first pixel (row by row) that differs.

#include <cstdio>
#include <exception>

#include "platform/graphics/png.h"

using namespace kiv;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_same EXPECTED.png ACTUAL.png\n");
    return 2;
  }
  try {
    const Bitmap expected = ReadPng(argv[1]), actual = ReadPng(argv[2]);
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
      std::printf("%s: %d x %d, expected %d x %d as in %s\n", argv[2], actual.Width(),
                  actual.Height(), expected.Width(), expected.Height(), argv[1]);
      return 1;
    }
    for (std::int32_t y = 0; y < expected.Height(); ++y)
      for (std::int32_t x = 0; x < expected.Width(); ++x)
        if (expected.Pixel(x, y) != actual.Pixel(x, y)) {
          std::printf("%s: pixel (%d, %d) is %06X, expected %06X as in %s\n", argv[2], x, y,
                      unsigned(actual.Pixel(x, y)), unsigned(expected.Pixel(x, y)), argv[1]);
          return 1;
        }
  } catch (const std::exception& e) {
    std::printf("png_same: %s\n", e.what());
    return 2;
  }
  return 0;
}
