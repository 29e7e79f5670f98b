/*
 * Builds the main window and the two dialogs. StartDemoWindows creates the dialogs later in a
 * queued call and applies the keyboard choice again once they exist, since that setting reaches
 * only forms already created.
 */
#include "demo/startup.h"

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "demo/program_fonts.h"
#include "demo/program_icon.h"
#include "platform/graphics/font_cache.h"

using namespace kiv;

void SetDemoKeyboard(TApplication& app, bool on) {
  for (const auto& form : app.Forms())
    for (const auto& control : form->Controls())
      if (auto* grid = dynamic_cast<TKivArrayBtn*>(control.get())) grid->SetTabStop(on);
}

namespace {

void CreateMainWindow(TApplication& app) {
  app.Initialize();
  app.SetIcon(ProgramIcon());
  app.Graphics().Fonts().SetFaceFiles(DemoFontFiles());
  app.CreateForm(Form1);
}

void CreateDialogs(TApplication& app) {
  app.CreateForm(penwidthform);
  app.CreateForm(colorform);
}

}  // namespace

void CreateDemoWindows(TApplication& app) {
  CreateMainWindow(app);
  CreateDialogs(app);
}

void StartDemoWindows(TApplication& app, bool keyboard) {
  CreateMainWindow(app);
  SetDemoKeyboard(app, keyboard);
  // The application is captured by reference, so it must outlive the queued call, while keyboard
  // is copied.
  app.Queue([&app, keyboard] {
    CreateDialogs(app);
    SetDemoKeyboard(app, keyboard);
  });
}
