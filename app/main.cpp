// The demonstration program: the main window and its two dialogs on real windows.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "app/backend_choice.h"
#include "app/plugins.h"
#include "demo/startup.h"
#include "platform/backends/x11/x11_backend.h"
#include "platform/ui/application.h"
#include "platform/ui/no_display.h"

using namespace kiv;

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The chosen backend, started, at the chosen scale. Throws what it throws when it cannot start
// (no display).
std::unique_ptr<Backend> MakeBackend() {
  const BackendKind kind = ChooseBackend(std::getenv("KIV_BACKEND"), std::getenv("DISPLAY"));
  const std::int32_t scale = ChooseScale(std::getenv("KIV_SCALE"));
  // Read by the X11 backend itself, which takes "1" alone as no; other values are refused here.
  ChooseSharedMemory(std::getenv("KIV_X11_NO_SHM"));
  if (kind == BackendKind::X11) return std::make_unique<X11Backend>(scale);
  // Where nothing names a display SDL would try each of its video drivers, and complain on the
  // error stream about what each lacks, only to find nothing to show windows on.
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("SDL_VIDEODRIVER"))
    throw std::runtime_error(kiv::NoDisplayMessage(nullptr));
  return MakeSdlBackend(scale);
}

constexpr char kUsage[] =
    "Usage: arraybutton [--help | --version]\n"
    "Shows the demonstration of the TKivArrayBtn button-grid control: a main window with a tool\n"
    "row and a property column, a pen-width dialog and a colour mixer.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY              the X display to show the windows on\n"
    "  KIV_BACKEND=x11|sdl  the window system: x11 (native) where DISPLAY is set, else sdl\n"
    "  KIV_SCALE=1|2|3      device pixels per logical pixel (default: from the screen's Xft.dpi)\n"
    "  KIV_X11_NO_SHM=1     the x11 backend sends its pixels without shared memory\n"
    "  KIV_KEYBOARD=1       every grid takes the keyboard focus: Tab, arrows, Space, Return\n";

// The command line takes no operands: --help and --version answer and end without touching the
// display; anything else is refused with status 2, as a mistyped option should be.
int Answer(const char* argument) {
  if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (std::strcmp(argument, "--version") == 0) {
    std::puts("arraybutton (kivarraybtn) " KIV_VERSION);
    return 0;
  }
  std::fprintf(stderr, "arraybutton: unknown argument %s: try 'arraybutton --help'\n",
               ShownValue(argument).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "arraybutton: too many arguments: try 'arraybutton --help'\n");
    return 2;
  }
  if (argc == 2) return Answer(argv[1]);
  try {
    const bool keyboard = ChooseKeyboard(std::getenv("KIV_KEYBOARD"));
    const std::unique_ptr<Backend> backend = MakeBackend();
    TApplication app;
    app.SetBackend(backend.get());

    app.SetTitle("arraybutton");
    StartDemoWindows(app, keyboard);
    // Screen readers see the windows when the desktop asks for accessibility, and a running screen
    // reader turns keyboard access on, unless KIV_KEYBOARD chose it.
    const char* keyboard_choice = std::getenv("KIV_KEYBOARD");
    const bool keyboard_chosen = keyboard_choice && *keyboard_choice;
    LateAccessBridge access(app, [&app, keyboard_chosen](bool screen_reader) {
      if (keyboard_chosen) return;
      SetDemoKeyboard(app, screen_reader);
      // A screen reader needs a focus to read from: the keys start where a showing would have
      // put them, at the first control in tab order, unless one already has the focus.
      if (!screen_reader) return;
      for (const auto& form : app.Forms()) {
        const TControl* focused = form->FocusedControl();
        if (form->Visible() && (!focused || !focused->CanFocus())) form->SelectNext(true);
      }
    });
    app.Run();

    return 0;
  } catch (const std::exception& e) {
    // The platform's report of an error that nothing handled.
    std::fprintf(stderr, "arraybutton: %s\n", e.what());
    return 1;
  }
}
