// The demonstration program: the main window and its two dialogs on real windows.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/backend_choice.h"
#include "app/plugins.h"
#include "demo/startup.h"
#include "platform/backends/x11/x11_backend.h"
#include "platform/ui/application.h"

namespace {

// The chosen backend, started, at the chosen scale. Throws what it throws when it cannot start
// (no display).
std::unique_ptr<Backend> MakeBackend() {
  const BackendKind kind = ChooseBackend(std::getenv("KIV_BACKEND"), std::getenv("DISPLAY"));
  const std::int32_t scale = ChooseScale(std::getenv("KIV_SCALE"));
  if (kind == BackendKind::X11) return std::make_unique<X11Backend>(scale);
  return MakeSdlBackend(scale);
}

}  // namespace

int main() {
  try {
    const bool keyboard = ChooseKeyboard(std::getenv("KIV_KEYBOARD"));
    const std::unique_ptr<Backend> backend = MakeBackend();
    TApplication app;
    app.SetBackend(backend.get());

    app.SetTitle("arraybutton");
    CreateDemoWindows(app);
    SetDemoKeyboard(app, keyboard);
    // Screen readers see the windows when an accessibility bus is there; nothing changes otherwise.
    LateAccessBridge access(app);
    app.Run();

    return 0;
  } catch (const std::exception& e) {
    // The platform's report of an error that nothing handled.
    std::fprintf(stderr, "arraybutton: %s\n", e.what());
    return 1;
  }
}
