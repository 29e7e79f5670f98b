/*
 * Gives each demonstration scenario a fresh start: SetUp resets the program's globals, builds an
 * application on the fixture's headless backend and creates the windows. TearDown fails if a
 * queued check never ran, then destroys the forms and clears the window pointers. CellCentre adds
 * the control's position to a cell's control-relative rectangle.
 */
#include "tests/demo/demo_fixture.h"

#include "demo/startup.h"

using namespace kiv;

void DemoTest::SetUp() {
  // The program's unit-level state starts afresh for every scenario.
  SelectedTool = 7;
  SelectedProp = 2;
  PenWidth = 0;
  PenColor = 0x00000000;
  PenWidthChoice = 10;
  ChannelLevel = {0, 0, 0};
  MixedColor = 0x00000000;
  PreviewColor = 0x00000000;

  app = std::make_unique<TApplication>();
  app->SetBackend(&backend);
  CreateWindows();
}

void DemoTest::CreateWindows() { CreateDemoWindows(*app); }

void DemoTest::TearDown() {
  EXPECT_EQ(checks_run_, checks_queued_) << "a scripted check was never reached";
  app->DestroyForms();
  app.reset();
  // These pointers are not fixture members and outlive the forms, so they are cleared here.
  Form1 = nullptr;
  penwidthform = nullptr;
  colorform = nullptr;
}

void DemoTest::Run() { app->Run(); }

TPoint DemoTest::CellCentre(const TKivArrayBtn& control, Byte n) {
  const TRect r = control.GetBtnRect(n);
  return {control.Left() + (r.Left + r.Right) / 2, control.Top() + (r.Top + r.Bottom) / 2};
}

TPoint DemoTest::Centre(const TControl& control) {
  return {control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
}
