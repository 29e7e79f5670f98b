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

void CreateDemoWindows(TApplication& app) {
  app.Initialize();
  app.SetIcon(ProgramIcon());
  app.Graphics().Fonts().SetFaceFiles(DemoFontFiles());
  app.CreateForm(Form1);
  app.CreateForm(penwidthform);
  app.CreateForm(colorform);
}
