// PNG files written from bitmaps and read back.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/graphics/png.h"

using namespace kiv;

namespace {

namespace fs = std::filesystem;

class Png : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name joins the run's random seed and the test's name, so two tests, or two
    // runs with different seeds, never share files, and TearDown removes it along with whatever a
    // test left.
    dir = fs::temp_directory_path() /
          ("png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(Png, RoundTripKeepsEveryPixel) {
  Bitmap b(5, 3, clWhite);
  const TColor colours[] = {clBlack, clRed, clLime, clBlue, 0x00123456, 0x00FEDCBA, 0x00F0F0F0};
  // Fifteen pixels cycle through seven colours, so each colour lands in more than one row; for
  // example i = 7 is pixel (2, 1) and gets clBlack again.
  for (std::int32_t i = 0; i < 15; ++i) b.SetPixel(i % 5, i / 5, colours[i % 7]);
  const std::string path = (dir / "small.png").string();
  WritePng(b, path);

  const Bitmap back = ReadPng(path);
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(back.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  // A finished write must leave no file of that name with ".part" added.
  EXPECT_FALSE(fs::exists(path + ".part"));
}

// The file holds 8-bit RGB with the red byte first.
TEST_F(Png, FileIsEightBitRgb) {
  const std::string path = (dir / "red.png").string();
  WritePng(Bitmap(2, 2, clRed), path);
  // libpng's simplified API needs a zeroed png_image carrying PNG_IMAGE_VERSION before begin_read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.format, png_uint_32(PNG_FORMAT_RGB));
  // Two by two pixels at three bytes each is 12 bytes, and a row stride of 0 makes libpng use the
  // packed row width.
  png_byte rgb[12];
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb, 0, nullptr));
  EXPECT_EQ(rgb[0], 0xFF);
  EXPECT_EQ(rgb[1], 0x00);
  EXPECT_EQ(rgb[2], 0x00);
}

TEST_F(Png, ReadsRgbaDroppingAlpha) {
  const std::string path = (dir / "rgba.png").string();
  // The second pixel has alpha 0x80, and its colour bytes must still come back unchanged rather
  // than mixed with a background.
  const png_byte rgba[] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr));
  const Bitmap b = ReadPng(path);
  EXPECT_EQ(b.Pixel(0, 0), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(b.Pixel(1, 0), RGB(0x40, 0x50, 0x60));
}

// Each error names the file and the reason, and leaves nothing behind under the name.
TEST_F(Png, ErrorsNameThePath) {
  // The folder "missing" is never created, so the write has nowhere to go.
  const std::string unwritable = (dir / "missing" / "out.png").string();
  try {
    WritePng(Bitmap(2, 2), unwritable);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(unwritable), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(unwritable));
  EXPECT_FALSE(fs::exists(unwritable + ".part"));

  // A default-constructed Bitmap must be refused, and nothing may be left at the name.
  EXPECT_THROW(WritePng(Bitmap(), (dir / "empty.png").string()), std::runtime_error);
  EXPECT_FALSE(fs::exists(dir / "empty.png"));

  const std::string garbage = (dir / "garbage.png").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // ReadPng runs.
  std::ofstream(garbage) << "not a picture";
  // One file with content that is not a PNG and one that does not exist.
  for (const std::string& path : {garbage, (dir / "absent.png").string()}) {
    try {
      ReadPng(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
