// palette: a window with a 4 x 4 colour palette made of one TKivArrayBtn. Fifteen cells are
// colours in group 0, so one colour is down at a time; the last cell is a toggle in group 1 of
// its own, "no colour", which stays down until pressed again and leaves the colour alone. The
// panel below the palette shows the choice.
//
//   palette                 opens the window on the display (SDL2)
//   palette --check OUT.png runs headless: clicks colour 6, the toggle, colour 9 and the toggle
//                           again, prints the state after each click and writes the window to
//                           OUT.png
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "control/kivArrayBtn.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/paintbox.h"

using namespace kiv;

namespace {

constexpr Byte kNoColour = 15;  // the toggle cell
constexpr TColor kColours[15] = {0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF80, 0x0000FF00,
                                 0x0080FF00, 0x00FFFF00, 0x00FF8000, 0x00FF0000, 0x00FF0080,
                                 0x00FF00FF, 0x008000FF, 0x00000000, 0x00808080, 0x00FFFFFF};

class TPaletteForm : public TForm {
 public:
  explicit TPaletteForm(TComponent* owner) : TForm(owner) {
    SetCaption("palette");
    SetLeft(100);
    SetTop(100);

    auto grid = std::make_unique<TKivArrayBtn>(this);
    palette_ = static_cast<TKivArrayBtn*>(&InsertControl(std::move(grid)));
    palette_->SetLeft(8);
    palette_->SetTop(8);
    palette_->SetBtnWidth(24);
    palette_->SetBtnHeight(24);
    palette_->SetColumns(4);  // the control sizes itself from its grid
    palette_->SetRows(4);
    palette_->SetBtnMode(kNoColour, bmToggle);
    palette_->SetBtnGroup(kNoColour, 1);
    palette_->onBtnPaint = [this](TObject*, Byte n, TBtnStatus) { PaintCell(n); };
    palette_->onBtnChange = [this](TObject*, Byte n, TBtnStatus status, TMouseButton) {
      if (n == kNoColour) {
        no_colour_ = status == stDown;
      } else if (status == stDown) {
        chosen_ = n;
      }
      preview_->Invalidate();
    };
    palette_->PressBtn(0);

    auto box = std::make_unique<TPaintBox>(this);
    preview_ = static_cast<TPaintBox*>(&InsertControl(std::move(box)));
    preview_->SetBounds(8, palette_->Top() + palette_->Height() + 8, palette_->Width(), 24);
    preview_->OnPaint = [this](TObject*) { PaintPreview(); };

    SetClientWidth(palette_->Width() + 16);
    SetClientHeight(preview_->Top() + preview_->Height() + 8);
  }

  Byte Chosen() const { return chosen_; }
  bool NoColour() const { return no_colour_; }
  TKivArrayBtn& Palette() { return *palette_; }
  TPaintBox& Preview() { return *preview_; }

 private:
  // The content of a cell, inside the bevel that the control has just drawn.
  void PaintCell(Byte n) {
    TCanvas& c = palette_->Canvas();
    const TRect r = palette_->GetBtnRect(n);
    const TRect inner{r.Left + 5, r.Top + 5, r.Right - 5, r.Bottom - 5};
    if (n == kNoColour) {
      c.SetPenColor(clBlack);
      c.MoveTo(inner.Left, inner.Top);
      c.LineTo(inner.Right, inner.Bottom);
      c.MoveTo(inner.Right - 1, inner.Top);
      c.LineTo(inner.Left - 1, inner.Bottom);
      return;
    }
    c.SetBrushColor(kColours[n]);
    c.FillRect(inner);
  }

  void PaintPreview() {
    TCanvas& c = preview_->Canvas();
    c.SetBrushColor(no_colour_ ? clWhite : kColours[chosen_]);
    c.FillRect(preview_->ClientRect());
    if (!no_colour_) return;
    c.SetPenColor(clBlack);
    c.MoveTo(0, 0);
    c.LineTo(preview_->Width(), preview_->Height());
  }

  TKivArrayBtn* palette_ = nullptr;
  TPaintBox* preview_ = nullptr;
  Byte chosen_ = 0;
  bool no_colour_ = false;
};

TPaletteForm* PaletteForm = nullptr;

// The centre of a cell, in the form's client coordinates.
TPoint CellCentre(Byte n) {
  const TRect r = PaletteForm->Palette().GetBtnRect(n);
  return {PaletteForm->Palette().Left() + (r.Left + r.Right) / 2,
          PaletteForm->Palette().Top() + (r.Top + r.Bottom) / 2};
}

void PrintState(const char* step) {
  std::printf("%s: chosen=%u no_colour=%d colour=0x%06X\n", step, unsigned(PaletteForm->Chosen()),
              int(PaletteForm->NoColour()), unsigned(kColours[PaletteForm->Chosen()]));
}

int Check(const char* out) {
  HeadlessBackend backend;
  TApplication app;
  app.SetBackend(&backend);
  app.Initialize();
  app.CreateForm(PaletteForm);
  const struct {
    Byte cell;
    const char* step;
  } clicks[] = {{6, "colour 6"}, {kNoColour, "toggle"}, {9, "colour 9"}, {kNoColour, "toggle"}};
  for (const auto& click : clicks) {
    const TPoint p = CellCentre(click.cell);
    backend.Click(*PaletteForm, p.X, p.Y);
    backend.Action([step = click.step] { PrintState(step); });
  }
  backend.Action([&backend, out] { backend.SaveWindow(*PaletteForm, out); });
  app.Run();
  return 0;
}

int Show() {
  SdlBackend backend;
  TApplication app;
  app.SetBackend(&backend);
  app.Initialize();
  app.CreateForm(PaletteForm);
  app.Run();
  PrintState("closed");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]);
    if (argc == 1) return Show();
    std::fprintf(stderr, "usage: palette [--check OUT.png]\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palette: %s\n", e.what());
    return 1;
  }
}
