#include "demo/startup.h"

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"

void SetDemoKeyboard(TApplication& app, bool on) {
  for (const auto& form : app.Forms())
    for (const auto& control : form->Controls())
      if (auto* grid = dynamic_cast<TKivArrayBtn*>(control.get())) grid->SetTabStop(on);
  // Turned on while a window shows, the keys start where its showing would have put them: at the
  // first control in tab order, unless one already has the focus.
  if (!on) return;
  for (const auto& form : app.Forms()) {
    const TControl* focused = form->FocusedControl();
    if (form->Visible() && (!focused || !focused->CanFocus())) form->SelectNext(true);
  }
}

void CreateDemoWindows(TApplication& app) {
  app.Initialize();
  app.CreateForm(Form1);
  app.CreateForm(penwidthform);
  app.CreateForm(colorform);
}
