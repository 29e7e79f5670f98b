// Drawing in both pixel orders: every canvas call into a bitmap of TColor's order (rows of its
// own) and into a 0x00RRGGBB view of rows with padding gives the same colour at every pixel and
// leaves the padding alone, with the full bitmap as clip and with an origin and a clip inside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/graphics/canvas.h"
#include "platform/graphics/png.h"
#include "tests/support/padded_rows.h"

using namespace kiv;

namespace {

constexpr std::int32_t W = 96, H = 64;
// Red and blue differ in every colour here, so that a swap shows.
constexpr TColor kBackground = RGB(10, 120, 230);
constexpr TColor kRed = RGB(200, 40, 10), kBlue = RGB(20, 90, 240), kPink = RGB(180, 20, 60);

class Surface : public CanvasSurface {
 public:
  explicit Surface(Bitmap& b) : bitmap(b), clip(b.Bounds()) {}
  Bitmap& Target(TPoint& o, TRect& c) override {
    o = origin;
    c = clip;
    return bitmap;
  }
  void Damaged(const TRect&) override {}
  kiv::GraphicsContext& Graphics() override { return graphics; }

  Bitmap& bitmap;
  TPoint origin;
  TRect clip;
  kiv::GraphicsContext graphics;
};

TFont Font(TFontStyles style, TColor color) {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(-13);
  f.SetStyle(style);
  f.SetColor(color);
  return f;
}

struct Scene {
  const char* name;
  void (*draw)(TCanvas&);
};

const Scene kScenes[] = {
    {"lines",
     [](TCanvas& c) {
       c.SetPenColor(kRed);
       c.MoveTo(-5, 3), c.LineTo(W + 5, 3);      // across the whole row, into the clip's ends
       c.MoveTo(W - 1, -4), c.LineTo(W - 1, H);  // down the last column
       c.LineTo(0, 10);
       c.SetPenColor(kBlue), c.SetPenWidth(3);
       c.MoveTo(2, H - 2), c.LineTo(W + 9, 20);
       c.MoveTo(50, 5), c.LineTo(50, 60);
     }},
    {"fills and rectangles",
     [](TCanvas& c) {
       c.SetBrushColor(kPink);
       c.FillRect({-3, 40, W + 3, H + 3});
       c.FillRect({1, 1, 2, 2});
       c.SetPenColor(kBlue), c.SetPenWidth(2), c.SetBrushColor(clBtnFace);
       c.Rectangle(5, 5, W + 2, 30);
       c.SetBrushStyle(bsClear), c.SetPenColor(clBtnShadow), c.SetPenWidth(1);
       c.Rectangle(20, 10, 40, 50);
     }},
    {"ellipses and rounded rectangles",
     [](TCanvas& c) {
       c.SetPenColor(kRed), c.SetBrushColor(kBlue);
       c.Ellipse(-10, 4, 50, 60);
       c.SetPenWidth(4), c.SetBrushStyle(bsClear);
       c.Ellipse(40, 10, W + 8, H - 6);
       c.SetPenWidth(1), c.SetBrushColor(kPink);
       c.RoundRect(30, 20, W - 1, H - 1, 12, 8);
     }},
    {"text",
     [](TCanvas& c) {
       c.SetFont(Font(0, kPink)), c.SetBrushColor(RGB(250, 230, 90));
       c.TextOut(2, 2, "Quartz glyph");
       c.SetFont(Font(fsBold | fsUnderline | fsStrikeOut, kBlue)), c.SetBrushStyle(bsClear);
       c.TextOut(W - 60, 22, "wavy Bold");  // runs past the right edge
       c.SetFont(Font(0, clBtnText));
       c.TextOut(-7, H - 14, "left and below");
     }},
    {"bevels",
     [](TCanvas& c) {
       // A sunken and a raised frame as the controls draw them, in system colours.
       for (std::int32_t width : {1, 2}) {
         const std::int32_t l = 4 + 40 * (width - 1), t = 6, r = l + 36, b = t + 24;
         c.SetPenWidth(width);
         c.SetPenColor(clBtnHighlight);
         c.MoveTo(l, b - 1), c.LineTo(l, t), c.LineTo(r - 1, t);
         c.SetPenColor(clBtnShadow);
         c.LineTo(r - 1, b - 1), c.LineTo(l, b - 1);
         c.SetBrushColor(clBtnFace);
         c.FillRect({l + width, t + width, r - width - 1, b - width - 1});
       }
     }},
};

// The scene drawn twice into the bitmap: over the whole of it, then shifted with a clip inside.
void DrawTwice(const Scene& scene, Bitmap& b) {
  Surface surface(b);
  TCanvas canvas(&surface);
  scene.draw(canvas);
  TCanvas shifted(&surface);
  surface.origin = {7, 5};
  surface.clip = {3, 2, W - 4, H - 3};
  scene.draw(shifted);
}

TEST(PixelOrder, EveryCallDrawsTheSameColoursInBothOrders) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    Bitmap bgr(W, H, kBackground);
    PaddedRows rows(W, H, kBackground);
    Bitmap rgb = rows.View();
    DrawTwice(scene, bgr);
    DrawTwice(scene, rgb);
    EXPECT_GT(InkPixels(bgr, kBackground), 300);
    EXPECT_TRUE(rows.SameAs(bgr));
  }
}

// Pixel and SetPixel speak TColor in either order; the stored value is in the bitmap's order.
TEST(PixelOrder, PixelAndSetPixelConvert) {
  PaddedRows rows(4, 3, kBackground);
  Bitmap rgb = rows.View();
  EXPECT_EQ(rgb.Pixel(2, 1), kBackground);
  EXPECT_EQ(rgb.Row(1)[2], 0x000A78E6u);
  rgb.SetPixel(3, 2, kRed);
  EXPECT_EQ(rgb.Row(2)[3], 0x00C8280Au);
  EXPECT_EQ(rgb.Pixel(3, 2), kRed);
  rgb.SetPixel(4, 2, kRed);  // outside: the padding stays
  Bitmap bgr(4, 3, kBackground);
  bgr.SetPixel(3, 2, kRed);
  EXPECT_TRUE(rows.SameAs(bgr));
}

// A copy of a view has rows of its own: drawing into it leaves the viewed rows alone.
TEST(PixelOrder, CopyOfAViewOwnsItsPixels) {
  PaddedRows rows(W, H, kBackground);
  Bitmap view = rows.View();
  view.SetPixel(5, 6, kBlue);
  Bitmap copy = view;
  EXPECT_TRUE(copy.OwnsPixels());
  EXPECT_FALSE(view.OwnsPixels());
  EXPECT_EQ(copy.Stride(), std::size_t(W));
  EXPECT_EQ(copy.Order(), PixelOrder::Rgb);
  EXPECT_EQ(copy.Pixel(5, 6), kBlue);
  copy.Fill(copy.Bounds(), kRed);
  EXPECT_EQ(view.Pixel(5, 6), kBlue);
  EXPECT_EQ(view.Pixel(0, 0), kBackground);
}

// A PNG written from either order is the same file, and reads back as the same colours.
TEST(PixelOrder, PngIsTheSameFromBothOrders) {
  Bitmap bgr(W, H, kBackground);
  PaddedRows rows(W, H, kBackground);
  Bitmap rgb = rows.View();
  DrawTwice(kScenes[3], bgr);
  DrawTwice(kScenes[3], rgb);
  const std::string dir = ::testing::TempDir();
  WritePng(bgr, dir + "order_bgr.png");
  WritePng(rgb, dir + "order_rgb.png");
  const auto bytes = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(bytes(dir + "order_bgr.png"), bytes(dir + "order_rgb.png"));
  const Bitmap back = ReadPng(dir + "order_rgb.png");
  EXPECT_TRUE(rows.SameAs(back));
  std::remove((dir + "order_bgr.png").c_str());
  std::remove((dir + "order_rgb.png").c_str());
}

}  // namespace
