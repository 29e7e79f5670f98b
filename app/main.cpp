// The demonstration program: the main window and its two dialogs on real windows.

#include <cstdio>
#include <exception>

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/ui/application.h"

int main() {
  try {
    SdlBackend backend;
    TApplication app;
    Application = &app;
    app.SetBackend(&backend);

    // The first window created is the main window; the dialogs are built once and stay hidden
    // until the property column asks for them.
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(penwidthform);
    Application->CreateForm(colorform);
    Application->Run();

    app.DestroyForms();
    Application = nullptr;
    return 0;
  } catch (const std::exception& e) {
    // The platform's report of an error that nothing handled.
    std::fprintf(stderr, "arraybutton: %s\n", e.what());
    return 1;
  }
}
