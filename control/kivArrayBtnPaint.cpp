// Drawing of TKivArrayBtn: the background and frame, and each button's face and edges. Pen and
// brush persist on the canvas and handlers change them, so every drawing sets what it uses.
#include <algorithm>
#include <array>
#include <cstdint>

#include "control/kivArrayBtn.h"
#include "platform/ui/bind.h"

namespace kiv {

namespace {

// What places the cells and decides whether a drawn cell covers all of its rectangle.
struct GridLayout {
  Byte rows, columns, width, height, spacing, border;
  TBtnShape shape;
  bool operator==(const GridLayout&) const = default;
};

}  // namespace

void TKivArrayBtn::Paint() {
  // Every button is about to be drawn in its stored status, so none is highlighted any more.
  FHotBtn = NoBtn;
  TCanvas& c = Canvas();
  const TColor background = Color();
  // The brush style is not set: setting the colour turns a brush a handler left clear solid.
  c.SetBrushColor(background);
  c.SetPenWidth(1);
  c.SetPenColor(FColors->Shadow);
  // A 3D cell that is drawn fills all of its rectangle, so the background goes only around the
  // cells that will be drawn: the border, the spacing and the hidden cells. Flat cells show the
  // background at their corners, under all of them.
  const GridLayout layout{FRows, FColumns, FBtnWidth, FBtnHeight, FBtnSpacing, FBorder, FBtnShape};
  std::uint64_t covered = 0;  // bit i: cell i will be drawn over the background left out
  if (FBtnShape == bs3D)
    for (int i = 0; i < BtnCount(); ++i)
      if (GetBtnStatus(Byte(i)) != stHidden) covered |= std::uint64_t(1) << i;
  const std::int32_t w = Width(), h = Height();
  std::int32_t y = 0;  // the background is down to here, or cells
  for (int row = 0; covered != 0 && row < FRows; ++row) {
    const TRect line = GetBtnRect(Byte(row * FColumns));
    if (line.Top > y) c.FillRect({0, y, w, line.Top});
    std::int32_t x = 0;
    for (int col = 0; col < FColumns; ++col) {
      const int i = row * FColumns + col;
      if (!(covered >> i & 1)) continue;
      const TRect r = GetBtnRect(Byte(i));
      if (r.Left > x) c.FillRect({x, line.Top, r.Left, line.Bottom});
      x = std::max(x, r.Right);
    }
    if (x < w) c.FillRect({x, line.Top, w, line.Bottom});
    y = std::max(y, line.Bottom);
  }
  if (y < h) c.FillRect({0, y, w, h});
  if (FBorder > 0) {
    c.SetPenColor(FBtnShape == bs3D ? FColors->Light : FColors->Shadow);
    c.MoveTo(Width() - 1, 0);
    c.LineTo(0, 0);
    c.LineTo(0, Height() - 1);
    c.SetPenColor(FColors->Shadow);
    c.LineTo(Width() - 1, Height() - 1);
    c.LineTo(Width() - 1, 0);
  }
  const auto fill_background = [&c, background](const TRect& r) {
    c.SetBrushColor(background);
    c.FillRect(r);
  };
  std::array<TRect, MaxBtns> planned;
  for (int i = 0; i < BtnCount(); ++i) planned[std::size_t(i)] = GetBtnRect(Byte(i));
  for (int i = 0; i < BtnCount(); ++i) {
    // A handler may re-grid, reshape or hide cells: those left without the background and not
    // about to be drawn over get it now, as if it had been painted under all of them.
    if (covered != 0 && layout != GridLayout{FRows, FColumns, FBtnWidth, FBtnHeight, FBtnSpacing,
                                             FBorder, FBtnShape}) {
      for (int j = i; j < MaxBtns; ++j)
        if (covered >> j & 1) fill_background(planned[std::size_t(j)]);
      covered = 0;
    }
    const TBtnStatus s = GetBtnStatus(Byte(i));
    if (s != stHidden)
      PaintBtn(Byte(i), s);
    else if (covered >> i & 1)
      fill_background(planned[std::size_t(i)]);
  }
}

void TKivArrayBtn::PaintAllBtns() {
  for (int i = 0; i < BtnCount(); ++i) PaintBtn(Byte(i), GetBtnStatus(Byte(i)));
}

void TKivArrayBtn::PaintBtn(Byte BtnNr, TBtnStatus status) {
  if (BtnNr > NoBtn) return;
  const TRect r = GetBtnRect(BtnNr);
  TCanvas& c = Canvas();
  c.SetPenWidth(1);
  c.SetBrushStyle(bsSolid);
  TColor top_left = 0;
  TColor bottom_right = 0;
  switch (status) {
    case stHidden:
      c.SetBrushColor(Color());
      c.SetBrushStyle(bsSolid);
      c.FillRect(r);
      return;
    case stFlat:
      c.SetBrushColor(FColors->Face);
      top_left = bottom_right = FColors->Shadow;
      break;
    case stHI:
      c.SetBrushColor(FColors->Face);
      top_left = FColors->Light;
      bottom_right = FColors->Dark;
      break;
    case stDown:
      c.SetBrushColor(FColors->DownFace);
      top_left = FColors->Dark;
      bottom_right = FColors->Light;
      break;
  }
  if (FBtnShape == bsFlat) {
    // The corners follow the height alone, within 10 to 40 pixels.
    std::int32_t corner = FBtnHeight / 2;
    if (corner > 40) corner = 40;
    if (corner < 10) corner = 10;
    c.SetPenWidth(FBtnEdge);
    c.SetPenColor(top_left);
    // The first row and column are left alone: they show what was drawn there before.
    c.RoundRect(r.Left + 1, r.Top + 1, r.Right, r.Bottom, corner, corner);
  } else {
    // The face and its bevel lie inside the cell, with no other code between them.
    const TCanvas::HeldTarget held(c, r);
    c.FillRect(r);
    for (std::int32_t i = 0; i < FBtnEdge; ++i) {
      c.SetPenColor(top_left);
      c.MoveTo(r.Right - 1 - i, r.Top + i);
      c.LineTo(r.Left + i, r.Top + i);
      c.LineTo(r.Left + i, r.Bottom - 1 - i);
      c.SetPenColor(bottom_right);
      c.LineTo(r.Right - 1 - i, r.Bottom - 1 - i);
      c.LineTo(r.Right - 1 - i, r.Top + i);
    }
  }
  if (!Designing()) Raise(onBtnPaint, this, BtnNr, status);
  // Over what the host drew, so that no content hides it; the handler may have moved the focus.
  if (FFocused && BtnNr == FFocusBtn && InGrid(BtnNr)) PaintFocusMark(BtnNr);
}

// A dotted frame two pixels inside the edges (further in the round corners
// of the flat shape).
void TKivArrayBtn::PaintFocusMark(Byte BtnNr) {
  const TRect r = GetBtnRect(BtnNr);
  std::int32_t inset = FBtnEdge + 2;
  if (FBtnShape == bsFlat) inset += std::clamp(FBtnHeight / 2, 10, 40) / 4;
  const TRect f{r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  if (f.Width() < 2 || f.Height() < 2) return;
  TCanvas& c = Canvas();
  c.SetBrushStyle(bsSolid);
  c.SetBrushColor(clBlack);
  // Every other pixel of one walk around the frame, so that the dots alternate round the corners.
  std::int32_t step = 0;
  const auto dot = [&c, &step](std::int32_t x, std::int32_t y) {
    if (step++ % 2 == 0) c.FillRect({x, y, x + 1, y + 1});
  };
  for (std::int32_t x = f.Left; x < f.Right; ++x) dot(x, f.Top);
  for (std::int32_t y = f.Top + 1; y < f.Bottom; ++y) dot(f.Right - 1, y);
  for (std::int32_t x = f.Right - 2; x >= f.Left; --x) dot(x, f.Bottom - 1);
  for (std::int32_t y = f.Bottom - 2; y > f.Top; --y) dot(f.Left, y);
}

}  // namespace kiv
