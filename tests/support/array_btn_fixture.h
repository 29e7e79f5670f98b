#pragma once
// An array-button control on a test window, with one log that holds its canvas calls, its
// events and the window's cursor changes in the order they happened.

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "control/kivArrayBtn.h"
#include "tests/support/test_host.h"

inline const char* StatusName(kiv::TBtnStatus s) {
  switch (s) {
    case kiv::stHidden: return "stHidden";
    case kiv::stFlat: return "stFlat";
    case kiv::stDown: return "stDown";
    case kiv::stHI: return "stHI";
  }
  return "st?";
}

inline const char* MouseButtonName(kiv::TMouseButton b) {
  return b == kiv::mbLeft ? "mbLeft" : b == kiv::mbRight ? "mbRight" : "mbMiddle";
}

namespace kiv {
inline void PrintTo(TBtnStatus s, std::ostream* os) { *os << StatusName(s); }
}  // namespace kiv

// Reaches the drawing operations that only the control itself calls.
class ArrayBtnProbe : public kiv::TKivArrayBtn {
 public:
  using kiv::TKivArrayBtn::PaintAllBtns;
  using kiv::TKivArrayBtn::PaintBtn;
  using kiv::TKivArrayBtn::SetBtnStatus;
  using kiv::TKivArrayBtn::TKivArrayBtn;
};

// A window that also writes each cursor change into a log.
class LoggingHost : public TestHost {
 public:
  using TestHost::TestHost;
  void CursorChanged(kiv::TControl& control) override {
    TestHost::CursorChanged(control);
    if (log) log->Add("Cursor=" + std::to_string(control.Cursor()));
  }
  CallLog* log = nullptr;
};

// The control placed at (0, 0) of the window, with handlers that log:
//   paint 3 stDown       onBtnPaint
//   change 3 stDown mbLeft   onBtnChange
//   enter / leave        OnEnter / OnLeave
struct ArrayBtnRig {
  explicit ArrayBtnRig(std::int32_t width = 200, std::int32_t height = 150, std::int32_t scale = 1)
      : host(width, height, kiv::clBtnFace, scale), btn(nullptr) {
    host.log = &log;
    btn.SetParent(&host);
    btn.onBtnPaint = [this](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus s) {
      log.Add("paint " + std::to_string(n) + " " + StatusName(s));
    };
    btn.onBtnChange = [this](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus s, kiv::TMouseButton b) {
      log.Add("change " + std::to_string(n) + " " + StatusName(s) + " " + MouseButtonName(b));
    };
    btn.OnEnter = [this](kiv::TObject*) { log.Add("enter"); };
    btn.OnLeave = [this](kiv::TObject*) { log.Add("leave"); };
  }

  // Watches the canvas too, from now on.
  void ObserveCanvas() { btn.Canvas().SetObserver(&log); }

  // The centre of a button, where the pointer is sure to hit it.
  void MoveTo(kiv::Byte n) {
    const kiv::TRect r = btn.GetBtnRect(n);
    btn.MouseMove(0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(kiv::Byte n, kiv::TMouseButton b = kiv::mbLeft) {
    MoveTo(n);
    btn.MouseDown(b, 0, 0, 0);
    btn.MouseUp(b, 0, 0, 0);
  }
  // The log's lines joined, then cleared.
  std::string Take() {
    std::string s;
    for (const auto& l : log.lines) s += (s.empty() ? "" : " | ") + l;
    log.Clear();
    return s;
  }

  CallLog log;
  LoggingHost host;
  ArrayBtnProbe btn;
};
