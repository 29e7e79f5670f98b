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
  // Read by the X11 backend itself, which takes "1" alone as no; other values are refused here.
  ChooseSharedMemory(std::getenv("KIV_X11_NO_SHM"));
  if (kind == BackendKind::X11) return std::make_unique<X11Backend>(scale);
  return MakeSdlBackend(scale);
}

}  // namespace

int main() {
  try {
    const std::unique_ptr<Backend> backend = MakeBackend();
    TApplication app;
    app.SetBackend(backend.get());

    app.SetTitle("arraybutton");
    CreateDemoWindows(app);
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
