// The benchmark scene as a bare SDL2 program: the window surface, drawn by hand, with FreeType
// text. A 762 x 595 window, a row of seven 100 x 40 buttons with pictograms and captions (bold
// while the pointer is over one), and a panel with two lines of text. A hover redraws the two
// buttons concerned and updates only their rectangles.
// Built with REGULAR_FONT and BOLD_FONT naming the font files.

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Each caption belongs to the button of the same index, and DrawButton picks its pictogram by that
// index too.
const char* const kCaptions[7] = {"load", "save", "line", "circle", "ellipse", "rect", "roundrect"};

// The one surface that Plot, Fill and Text write into; main takes it from the window again on
// every expose.
SDL_Surface* surface = nullptr;
FT_Library library = nullptr;
FT_Face regular = nullptr;
FT_Face bold = nullptr;

// Points outside the surface are dropped, so pictograms near an edge cannot write out of bounds;
// each pixel is written as one 32-bit word.
void Plot(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
  reinterpret_cast<std::uint32_t*>(row)[x] = rgb;
}

void Fill(int x, int y, int w, int h, std::uint32_t rgb) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(surface, &r, rgb);
}

// A two-pixel pen: each point becomes a 2 x 2 block.
void Dot2(int x, int y, std::uint32_t rgb) {
  Plot(x, y, rgb), Plot(x + 1, y, rgb), Plot(x, y + 1, rgb), Plot(x + 1, y + 1, rgb);
}

// Steps along the longer axis, one dot per step: from (0,0) to (10,4) takes 10 steps, and i = 5
// gives (5,2); max(steps, 1) keeps a zero-length line from dividing by zero and leaves it one dot.
void Line2(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i)
    Dot2(x0 + (x1 - x0) * i / std::max(steps, 1), y0 + (y1 - y0) * i / std::max(steps, 1), rgb);
}

// The radii are one less than half the box, so the 2 x 2 dots stay inside it; for button 3 the box
// is 32 wide, giving rx = ry = 15 and 4 * 30 = 120 dots.
void Ellipse2(int l, int t, int r, int b, std::uint32_t rgb) {
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0 - 1,
               ry = (b - t) / 2.0 - 1;
  const int steps = int(4 * (rx + ry));
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    Dot2(int(cx + rx * std::cos(a)), int(cy + ry * std::sin(a)), rgb);
  }
}

// The far edges are drawn at r - 2 and b - 2, because each 2 x 2 dot covers one more pixel to the
// right and below, ending at r - 1 and b - 1.
void Rect2(int l, int t, int r, int b, std::uint32_t rgb) {
  Line2(l, t, r - 2, t, rgb), Line2(l, b - 2, r - 2, b - 2, rgb);
  Line2(l, t, l, b - 2, rgb), Line2(r - 2, t, r - 2, b - 2, rgb);
}

// Advances are in 26.6 fixed point, so shifting by 6 gives whole pixels; a character that fails to
// load adds nothing.
int TextWidth(FT_Face face, const char* text) {
  int w = 0;
  for (const char* p = text; *p; ++p)
    if (FT_Load_Char(face, FT_ULong(*p), FT_LOAD_DEFAULT) == 0)
      w += int(face->glyph->advance.x >> 6);
  return w;
}

// Black text, anti-aliased, with the top of its cell at y.
void Text(FT_Face face, int x, int y, const char* text) {
  const int baseline = y + int(face->size->metrics.ascender >> 6);
  for (const char* p = text; *p; ++p) {
    if (FT_Load_Char(face, FT_ULong(*p), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        // Coverage a darkens each channel toward black: c * (255 - a) / 255, so the face 192 under
        // a = 128 becomes 95; the top byte ends up zero.
        const int a = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
        if (a == 0) continue;
        const int px = x + g->bitmap_left + int(col), py = baseline - g->bitmap_top + int(row);
        if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) continue;
        auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                       py * surface->pitch) +
                      px;
        std::uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const int c = int((*pixel >> shift) & 0xFF);
          out |= std::uint32_t(c * (255 - a) / 255) << shift;
        }
        *pixel = out;
      }
    }
    x += int(g->advance.x >> 6);
  }
}

// Buttons are 100 wide at a pitch of 105, so 5-pixel gaps lie between them; button 6 spans x 643
// to 742.
SDL_Rect ButtonRect(int n) { return {13 + 105 * n, 13, 100, 40}; }

void DrawButton(int n, bool hot) {
  const SDL_Rect r = ButtonRect(n);
  const int l = r.x, t = r.y, rr = r.x + r.w, b = r.y + r.h;
  Fill(l, t, r.w, r.h, 0xC0C0C0);
  const std::uint32_t top_left = hot ? 0xFFFFFF : 0x808080,
                      bottom_right = hot ? 0x202020 : 0x808080;
  // Ring i is inset by i pixels, making a bevel two pixels wide on every side.
  for (int i = 0; i < 2; ++i) {
    Fill(l + i, t + i, r.w - 2 * i, 1, top_left);
    Fill(l + i, t + i, 1, r.h - 2 * i, top_left);
    Fill(l + i, b - 1 - i, r.w - 2 * i, 1, bottom_right);
    Fill(rr - 1 - i, t + i, 1, r.h - 2 * i, bottom_right);
  }
  const std::uint32_t pen = 0xE0E0E0;
  // Buttons 0 and 1 have no pictogram; 5 and 6 share the rectangle.
  switch (n) {
    case 2: Line2(l + 5, b - 5, rr - 5, t + 5, pen); break;
    case 3: Ellipse2(l + 34, t + 4, l + 66, t + 36, pen); break;
    case 4: Ellipse2(l + 8, t + 3, rr - 8, b - 3, pen); break;
    case 5:
    case 6: Rect2(l + 8, t + 5, rr - 8, b - 5, pen); break;
    default: break;
  }
  // Both faces are set to 17 pixels, so a caption only changes weight, not size, when it turns
  // bold.
  FT_Face face = hot ? bold : regular;
  const int h = int(face->size->metrics.height >> 6);
  Text(face, l + (r.w - TextWidth(face, kCaptions[n])) / 2, t + (r.h - h) / 2, kCaptions[n]);
}

void DrawAll() {
  Fill(0, 0, surface->w, surface->h, 0xF0F0F0);
  Fill(8, 8, 740, 50, 0x808080);
  Fill(9, 9, 738, 48, 0xF0F0F0);
  for (int n = 0; n < 7; ++n) DrawButton(n, false);
  Fill(120, 72, 625, 500, 0x800000);
  Fill(121, 73, 623, 498, 0xFFFFE0);
  // The panel text is 26 pixels high; regular goes back to 17 afterwards, since DrawButton
  // measures and draws captions with its current size.
  FT_Set_Pixel_Sizes(regular, 0, 26);
  Text(regular, 140, 92, "this project does nothing");
  Text(regular, 140, 122, "it only demonstrates the arraybutton component");
  FT_Set_Pixel_Sizes(regular, 0, 17);
}

// The test is half-open, so a point in a gap or below y 53 hits no button.
int HitTest(int x, int y) {
  for (int n = 0; n < 7; ++n) {
    const SDL_Rect r = ButtonRect(n);
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return n;
  }
  return -1;
}

}  // namespace

int main(int, char**) {
  // Turns off SDL's accelerated framebuffer, so the window surface is a plain pixel buffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("arraybutton examples", 259, 214, 762, 595, 0);
  if (!window || FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, REGULAR_FONT, 0, &regular) || FT_New_Face(library, BOLD_FONT, 0, &bold))
    return 1;
  FT_Set_Pixel_Sizes(regular, 0, 17);
  FT_Set_Pixel_Sizes(bold, 0, 17);
  surface = SDL_GetWindowSurface(window);
  DrawAll();
  SDL_UpdateWindowSurface(window);
  int hot = -1;
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      surface = SDL_GetWindowSurface(window);
      DrawAll();
      SDL_UpdateWindowSurface(window);
    }
    // Only pointer motion and leaving the window can change which button is hot.
    if (e.type != SDL_MOUSEMOTION &&
        !(e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE))
      continue;
    const int n = e.type == SDL_MOUSEMOTION ? HitTest(e.motion.x, e.motion.y) : -1;
    // A move within the same button, or in the space between buttons, changes nothing.
    if (n == hot) continue;
    SDL_Rect rects[2];
    int count = 0;
    // The old button is drawn plain before the new one is lit; rects collects at most the two
    // changed rectangles.
    if (hot >= 0) DrawButton(hot, false), rects[count++] = ButtonRect(hot);
    if (n >= 0) DrawButton(n, true), rects[count++] = ButtonRect(n);
    hot = n;
    // Only the changed rectangles reach the screen, not the whole surface.
    SDL_UpdateWindowSurfaceRects(window, rects, count);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
