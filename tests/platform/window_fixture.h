#pragma once
// Windows on the headless backend for tests: an application with a main form, and controls that
// log every notice they receive into one CallLog.

#include <gtest/gtest.h>

#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/ui/application.h"
#include "tests/support/test_host.h"

// Logs "<name> <notice>" for pointer and key notices and "<name> paint" for each repaint, which
// fills the control with its colour.
class LogControl : public kiv::TGraphicControl {
 public:
  LogControl(kiv::TComponent* owner, CallLog& log) : kiv::TGraphicControl(owner), log_(log) {}

  void MouseDown(kiv::TMouseButton b, kiv::TShiftState s, std::int32_t x, std::int32_t y) override {
    Note("down", b, s, x, y);
    if (OnDown) OnDown();
  }
  void MouseMove(kiv::TShiftState s, std::int32_t x, std::int32_t y) override {
    log_.Add(Name() + " move " + std::to_string(x) + "," + std::to_string(y) +
             ((s & kiv::ssLeft) ? " L" : ""));
  }
  void MouseUp(kiv::TMouseButton b, kiv::TShiftState s, std::int32_t x, std::int32_t y) override {
    Note("up", b, s, x, y);
  }
  void MouseEnter() override { log_.Add(Name() + " enter"); }
  void MouseLeave() override {
    log_.Add(Name() + " leave");
    if (OnLeave) OnLeave();
  }
  void KeyDown(std::uint16_t key, kiv::TShiftState) override {
    log_.Add(Name() + " key " + std::to_string(key));
  }
  bool CanFocus() const override { return focusable; }

  std::function<void()> OnDown;   // runs inside MouseDown, after the log line
  std::function<void()> OnLeave;  // runs inside MouseLeave, after the log line
  std::function<void()> OnPaint;  // runs inside Paint, after the log line
  bool focusable = false;

 protected:
  void Paint() override {
    log_.Add(Name() + " paint");
    if (OnPaint) OnPaint();
    Canvas().SetBrushColor(Color());
    Canvas().FillRect(ClientRect());
  }

 private:
  void Note(const char* what, kiv::TMouseButton b, kiv::TShiftState, std::int32_t x,
            std::int32_t y) {
    static const char* const names[] = {"left", "right", "middle"};
    log_.Add(Name() + " " + what + " " + names[b] + " " + std::to_string(x) + "," +
             std::to_string(y));
  }
  CallLog& log_;
};

// An application with a 200 x 100 main form at (100, 50), shown and painted.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    app.SetBackend(&backend);
    app.Initialize();
    app.CreateForm(main);
    main->SetName("main");
    main->SetLeft(100);
    main->SetTop(50);
    main->SetClientWidth(200);
    main->SetClientHeight(100);
  }

  template <class T = LogControl> T& Add(kiv::TForm& form, const std::string& name, kiv::TRect r) {
    std::unique_ptr<T> c;
    if constexpr (std::is_same_v<T, LogControl>)
      c = std::make_unique<T>(&form, log);
    else
      c = std::make_unique<T>(&form);
    c->SetName(name);
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return static_cast<T&>(form.InsertControl(std::move(c)));
  }

  // Shows the main form and runs the loop until the script ends.
  void ShowAndRun() {
    main->Show();
    RunScript();
  }
  void RunScript() {
    while (app.ProcessMessages(true)) {
    }
  }
  // The log without the paints: what the controls heard.
  std::string Notices() const {
    std::string s;
    for (const auto& l : log.lines)
      if (l.find(" paint") == std::string::npos) s += l + "\n";
    return s;
  }

  CallLog log;                   // the controls log into it until the end
  kiv::HeadlessBackend backend;  // outlives the application's windows
  kiv::TApplication app;
  kiv::TForm* main = nullptr;
};
