// A user's program that already has a Bitmap, a Backend, a TForm and key codes of its own, and
// Xlib's macros defined before it includes the library: none of it may meet a name of the
// library's, and the library may not change what these names mean.
#include <cstdio>

struct Bitmap {};
struct Backend {};
struct TForm {};
struct TCanvas {};
int Application = 1;
constexpr int VK_TAB = 0x09;
constexpr int MaxScale = 99;
constexpr int IconSize = 7;
int SwapRedBlue(int x) { return x; }
#define None 0L
#define Bool int
#define Status int

#include "all_headers.h"
#include "no_system_headers.h"

// The user's names are still the user's, and Xlib's macros are as Xlib defines them.
static_assert(sizeof(Bitmap) == 1 && sizeof(Backend) == 1 && sizeof(TForm) == 1);
static_assert(None == 0L && VK_TAB == kiv::Key::Tab && MaxScale == 99 && IconSize == 7);

namespace {

class TGridForm : public kiv::TForm {
 public:
  explicit TGridForm(kiv::TComponent* owner) : kiv::TForm(owner) {
    auto grid = std::make_unique<kiv::TKivArrayBtn>(this);
    grid_ = static_cast<kiv::TKivArrayBtn*>(&InsertControl(std::move(grid)));
    grid_->SetLeft(8);
    grid_->SetTop(8);
    grid_->SetColumns(3);
    grid_->SetRows(1);
    SetClientWidth(grid_->Width() + 16);
    SetClientHeight(grid_->Height() + 16);
    grid_->onBtnChange = [this](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus status,
                                kiv::TMouseButton) {
      if (status == kiv::stDown) pressed_ = n;
    };
  }
  kiv::TKivArrayBtn& Grid() { return *grid_; }
  int Pressed() const { return pressed_; }

 private:
  kiv::TKivArrayBtn* grid_ = nullptr;
  int pressed_ = -1;
};

TGridForm* GridForm = nullptr;

}  // namespace

int main() {
  Bool ok = SwapRedBlue(Application) == 1;
  Status pressed = -1;
  try {
    kiv::HeadlessBackend backend;
    kiv::TApplication app;
    app.SetBackend(&backend);
    app.Initialize();
    app.CreateForm(GridForm);
    const kiv::TRect cell = GridForm->Grid().GetBtnRect(2);
    backend.Click(*GridForm, GridForm->Grid().Left() + (cell.Left + cell.Right) / 2,
                  GridForm->Grid().Top() + (cell.Top + cell.Bottom) / 2);
    backend.Action([&pressed] { pressed = GridForm->Pressed(); });
    app.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hostile: %s\n", e.what());
    return 1;
  }
  if (!ok || pressed != 2) {
    std::fprintf(stderr, "hostile: the click on cell 2 gave %d\n", int(pressed));
    return 1;
  }
  std::printf("hostile: every header taken up beside the user's own names\n");
  return 0;
}
