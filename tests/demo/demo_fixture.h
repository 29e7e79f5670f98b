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

  // Runs the loop over everything scripted so far; returns when the script is used up.
  void Run();

  // Where things are, in client coordinates of their windows.
  static TPoint ToolButton(int n) { return {8 + 5 + 105 * n + 50, 8 + 25}; }
  static TPoint PropCell(int n) { return {24 + 35, 72 + 5 + 45 * n + 20}; }
  static TPoint WidthRow(int n) { return {16 + 27, 8 + 5 + 35 * n + 15}; }
  static TPoint LevelRow(int channel, int n) { return {24 + 24 * channel + 10, 16 + 21 * n + 9}; }
  static constexpr TPoint kWidthOk{88 + 37, 8 + 12};
  static constexpr TPoint kWidthCancel{88 + 37, 40 + 12};
  static constexpr TPoint kColorOk{112 + 37, 16 + 12};
  static constexpr TPoint kColorCancel{112 + 37, 48 + 12};

  void ClickAt(TForm& form, TPoint p) { backend.Click(form, p.X, p.Y); }
  void MoveTo(TForm& form, TPoint p) { backend.Move(form, p.X, p.Y); }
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

  HeadlessBackend backend;
  std::unique_ptr<TApplication> app;

 private:
  int checks_queued_ = 0;
  int checks_run_ = 0;
};
