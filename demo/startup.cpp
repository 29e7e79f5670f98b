#include "demo/startup.h"

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"

void CreateDemoWindows(TApplication& app) {
  app.Initialize();
  app.CreateForm(Form1);
  app.CreateForm(penwidthform);
  app.CreateForm(colorform);
}
