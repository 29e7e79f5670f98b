// The demonstration program: the main window and its two dialogs on real windows.

#include <cstdio>
#include <exception>

#include "app/backend_choice.h"
#include "demo/startup.h"
#include "platform/ui/application.h"

int main() {
  try {
    const std::unique_ptr<Backend> backend = MakeBackend();
    TApplication app;
    app.SetBackend(backend.get());

    CreateDemoWindows(app);
    app.Run();

    return 0;
  } catch (const std::exception& e) {
    // The platform's report of an error that nothing handled.
    std::fprintf(stderr, "arraybutton: %s\n", e.what());
    return 1;
  }
}
