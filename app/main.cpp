// The demonstration program: the main window and its two dialogs on real windows.

#include <cstdio>
#include <exception>

#include "app/backend_choice.h"
#include "demo/startup.h"
#include "platform/access/access_bridge.h"
#include "platform/ui/application.h"

int main() {
  try {
    const std::unique_ptr<Backend> backend = MakeBackend();
    TApplication app;
    app.SetBackend(backend.get());

    app.SetTitle("arraybutton");
    CreateDemoWindows(app);
    // Screen readers see the windows when an accessibility bus is there; nothing changes otherwise.
    AccessBridge access(app);
    app.Run();

    return 0;
  } catch (const std::exception& e) {
    // The platform's report of an error that nothing handled.
    std::fprintf(stderr, "arraybutton: %s\n", e.what());
    return 1;
  }
}
