#pragma once
// The whole demonstration on the headless backend: the three windows created as the program
// creates them, a script of input, and the real event loop with its nested modal loops.

#include <gtest/gtest.h>

#include <memory>

#include "demo/Unit1.h"
#include "demo/colorUnit.h"
#include "demo/penwidthunit.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The windows, as the scenarios want them: all three at once, as CreateDemoWindows makes them.
  virtual void CreateWindows();

  // Runs the loop over everything scripted so far; returns when the script is used up.
  void Run();

  // Where things are, in client coordinates of their windows: the middle of a cell as the
  // control itself places it, or of a whole control. Taken from the live controls, so a test
  // clicks where the window really has the cell, and no layout number is written twice.
  static kiv::TPoint CellCentre(const kiv::TKivArrayBtn& control, kiv::Byte n);
  static kiv::TPoint Centre(const kiv::TControl& control);
  static kiv::TPoint ToolButton(int n) { return CellCentre(*Form1->mainbtn, kiv::Byte(n)); }
  static kiv::TPoint PropCell(int n) { return CellCentre(*Form1->propbtn, kiv::Byte(n)); }
  static kiv::TPoint WidthRow(int n) {
    return CellCentre(*penwidthform->penwidthBtn, kiv::Byte(n));
  }
  static kiv::TPoint LevelRow(int channel, int n) {
    return CellCentre(Column(channel), kiv::Byte(n));
  }
  static kiv::TKivArrayBtn& Column(int channel) {
    kiv::TKivArrayBtn* columns[] = {colorform->redbtn, colorform->greenbtn, colorform->bluebtn};
    return *columns[channel];
  }
  static kiv::TPoint WidthOk() { return Centre(*penwidthform->BitBtn1); }
  static kiv::TPoint WidthCancel() { return Centre(*penwidthform->BitBtn2); }
  static kiv::TPoint ColorOk() { return Centre(*colorform->BitBtn1); }
  static kiv::TPoint ColorCancel() { return Centre(*colorform->BitBtn2); }

  void ClickAt(kiv::TForm& form, kiv::TPoint p, kiv::TMouseButton button = kiv::mbLeft) {
    backend.Click(form, p.X, p.Y, button);
  }
  void MoveTo(kiv::TForm& form, kiv::TPoint p) { backend.Move(form, p.X, p.Y); }
  // Opens a dialog from the property column: pen width (cell 0) or colour (cell 1).
  void OpenPenWidth() { ClickAt(*Form1, PropCell(0)); }
  void OpenColor() { ClickAt(*Form1, PropCell(1)); }
  // Runs a check at this point of the script (inside a dialog's modal loop, for instance).
  // Every check queued must have run by the end of the test.
  void Check(std::function<void()> check) {
    ++checks_queued_;
    backend.Action([this, check = std::move(check)] {
      ++checks_run_;
      check();
    });
  }

  kiv::HeadlessBackend backend;
  std::unique_ptr<kiv::TApplication> app;

 private:
  int checks_queued_ = 0;
  int checks_run_ = 0;
};
