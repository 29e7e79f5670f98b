#pragma once
// Drives an array-button control with a stream of steps decoded from bytes (pointer moves over
// cells, gaps, the border and far outside; presses and releases of each mouse button; entering
// and leaving; full repaints; property writes; PressBtn and ReleaseBtn with any number; mode and
// group writes; keyboard access turned on and off, the focus given and taken, and keys that
// move and press the focused cell; handlers that re-enter the control: they press and release, let
// the pointer leave, change the grid, replace or empty their own slot, or throw) and checks the
// control's invariants after every step. Header-only so that the fuzz target can use it without the
// test libraries.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "control/kivArrayBtn.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/offscreen_host.h"

namespace event_stream {

// The window that streams draw on, its backing store taken away and given back by the stream.
// Small, because drawing costs by the pixel, dearly under the fuzzer's instrumentation: the
// default grid's first button lies inside it, the rest is clipped. Streams may share one window;
// what one leaves in its pixels does not matter to the next.
class Window : public kiv::OffscreenHost {
 public:
  Window() : kiv::OffscreenHost(64, 64) {}
};

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  kiv::Byte Next() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t Next32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Next();
    return std::int32_t(v);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What a throwing handler throws; the stream goes on after it.
struct HandlerFailure {};

// Runs the whole stream; returns "" or the first broken invariant, with the step it followed.
class Runner {
 public:
  explicit Runner(Window& window) : window_(window), btn_(nullptr) {
    window_.SetHasStore(true);
    btn_.SetName("fuzzed");
    btn_.SetParent(&window_);
    InstallHandlers();
  }

  std::string Run(Bytes in) {
    for (int step = 0; !in.Empty(); ++step) {
      const kiv::Byte op = in.Next();
      ++steps_;
      std::string broken;
      try {
        broken = Step(op, in);
      } catch (const HandlerFailure&) {
        // Passed out unchanged, with the state reached before it. A move whose drawing threw
        // has set the pointer shape but not the hot button: the two may disagree until the hot
        // button next changes.
        shape_lags_ = true;
        lagging_hot_ = btn_.HotBtn();
      }
      if (btn_.HotBtn() != lagging_hot_) shape_lags_ = false;
      if (broken.empty()) broken = Check();
      if (!broken.empty())
        return "step " + std::to_string(step) + " (op " + std::to_string(op % kOps) +
               "): " + broken;
    }
    return "";
  }

  const kiv::TKivArrayBtn& Control() const { return btn_; }
  // The steps run so far, the one that broke an invariant included.
  long Steps() const { return steps_; }

 private:
  static constexpr int kOps = 21;

  std::string Step(kiv::Byte op, Bytes& in) {
    switch (op % kOps) {
      case 0: {  // onto a cell, possibly outside the grid
        const kiv::TRect r = btn_.GetBtnRect(kiv::Byte(in.Next() % 50));
        btn_.MouseMove(0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        break;
      }
      case 1:  // near the control: gaps, border, bevel edges and just outside
        btn_.MouseMove(0, std::int32_t(in.Next()) - 20, std::int32_t(in.Next()) - 20);
        break;
      case 2: {
        static constexpr std::int32_t far[] = {INT_MIN, INT_MIN + 1, -65536,      -1,
                                               0,       65536,       INT_MAX - 1, INT_MAX};
        btn_.MouseMove(0, far[in.Next() % 8], far[in.Next() % 8]);
        break;
      }
      case 3: btn_.MouseMove(0, in.Next32(), in.Next32()); break;
      case 4:
      case 5: return Press(kiv::TMouseButton(in.Next() % 3));
      case 6: btn_.MouseUp(kiv::TMouseButton(in.Next() % 3), 0, in.Next32(), in.Next32()); break;
      case 7: btn_.MouseEnter(); break;
      case 8: btn_.MouseLeave(); break;
      case 9:
        if (!window_.HasStore()) break;  // the platform repaints only what it can draw on
        return Painted([this] { btn_.PaintArea(btn_.ClientRect()); });
      case 10: return WriteProperty(in.Next(), in.Next());
      case 11: {
        const kiv::Byte n = Number(in);
        const kiv::TBtnStatus before = btn_.GetBtnStatus(n);
        btn_.PressBtn(n);
        return before == kiv::stFlat ? GroupHasOneDown(n) : "";
      }
      case 12: btn_.ReleaseBtn(Number(in)); break;
      case 13: {
        const kiv::Byte n = Number(in);
        const auto mode = kiv::TBtnMode(in.Next() % 4);
        const kiv::Byte before = btn_.StateByte(n);
        try {
          btn_.SetBtnMode(n, mode);
          if (mode > kiv::bmToggle) return "mode 3 accepted";
        } catch (const std::invalid_argument&) {
          if (mode <= kiv::bmToggle) return "valid mode refused";
          if (btn_.StateByte(n) != before) return "refused mode changed the state";
        }
        break;
      }
      case 14: {
        const kiv::Byte n = Number(in);
        const kiv::Byte group = in.Next() % 20;
        try {
          btn_.SetBtnGroup(n, group);
          if (group > 15) return "group above 15 accepted";
        } catch (const std::invalid_argument&) {
          if (group <= 15) return "valid group refused";
        }
        break;
      }
      case 15:
        change_action_ = in.Next() % kChangeActions;
        paint_action_ = in.Next() % kPaintActions;
        notify_action_ = in.Next() % kNotifyActions;
        period_ = 1 + in.Next() % 8;
        new_rows_ = in.Next() % 8;
        new_columns_ = in.Next() % 8;
        new_mode_ = kiv::TBtnMode(in.Next() % 3);
        InstallHandlers();
        break;
      case 16: window_.SetHasStore(!window_.HasStore()); break;
      case 17: btn_.SetDesigning(in.Next() % 4 == 0); break;
      case 18: {  // a whole click on a button of the grid, whose handlers get more chances
        const kiv::TRect r = btn_.GetBtnRect(Number(in));
        btn_.MouseMove(0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        const kiv::TMouseButton b = kiv::TMouseButton(in.Next() % 3);
        if (std::string broken = Press(b); !broken.empty()) return broken;
        btn_.MouseUp(b, 0, 0, 0);
        break;
      }
      case 19: {
        const kiv::Byte v = in.Next();
        btn_.SetTabStop(v & 1);
        btn_.FocusChanged(v & 2);
        break;
      }
      case 20: {
        static constexpr std::uint16_t keys[] = {kiv::Key::Left,  kiv::Key::Right, kiv::Key::Up,
                                                 kiv::Key::Down,  kiv::Key::Home,  kiv::Key::End,
                                                 kiv::Key::Space, kiv::Key::Return};
        const std::uint16_t key = keys[in.Next() % 8];
        const kiv::Byte n = btn_.FocusBtn();
        const bool press = btn_.Focused() && (key == kiv::Key::Space || key == kiv::Key::Return) &&
                           btn_.GetBtnStatus(n) == kiv::stFlat;
        btn_.KeyDown(key, 0);
        return press ? GroupHasOneDown(n) : "";
      }
    }
    return "";
  }

  // Half the numbers name a button of the grid, the others any byte, NoBtn and above included.
  kiv::Byte Number(Bytes& in) {
    if (in.Next() % 2) return kiv::Byte(in.Next() % (btn_.Rows() * btn_.Columns()));
    return in.Next();
  }

  std::string Press(kiv::TMouseButton b) {
    const kiv::Byte hot = btn_.HotBtn();
    const kiv::TBtnStatus before = btn_.GetBtnStatus(hot);
    btn_.MouseDown(b, 0, 0, 0);
    if (hot != kiv::NoBtn && before == kiv::stFlat) return GroupHasOneDown(hot);
    return "";
  }

  // After a press of n at most one button of its group is down: n, or the one that a handler
  // pressed instead.
  std::string GroupHasOneDown(kiv::Byte n) {
    int down = 0;
    for (int j = 0; j < btn_.Rows() * btn_.Columns(); ++j)
      if (btn_.GetBtnGroup(kiv::Byte(j)) == btn_.GetBtnGroup(n) &&
          btn_.GetBtnStatus(kiv::Byte(j)) == kiv::stDown)
        ++down;
    return down <= 1 ? ""
                     : std::to_string(down) + " buttons down in the group of " + std::to_string(n);
  }

  std::string WriteProperty(kiv::Byte which, kiv::Byte v) {
    switch (which % 10) {
      case 0: btn_.SetBorder(v); break;
      case 1: btn_.SetBtnHeight(v); break;
      case 2: btn_.SetBtnSpacing(v); break;
      case 3: btn_.SetBtnWidth(v); break;
      case 4: btn_.SetColumns(v % 64); break;
      case 5: btn_.SetRows(v % 64); break;
      case 6: btn_.SetBtnShape(kiv::TBtnShape(v % 2)); return "";
      case 7:
        return Painted([&] {
          try {
            btn_.SetBtnEdge(v);
          } catch (const kiv::EInvalidOperation&) {
            if (window_.HasStore()) throw;
          }
        });
      case 8:
        btn_.SetWidth(v);
        size_written_ = true;
        return "";
      case 9:
        btn_.SetHeight(v);
        size_written_ = true;
        return "";
    }
    size_written_ = false;
    return "";
  }

  template <class F> std::string Painted(F&& paint) {
    if (paint_action_ == pRegrid) {  // the paint handler's new grid resets every status
      paint();
      return "";
    }
    const auto before = States();
    paint();
    return States() == before ? "" : "painting changed a status";
  }

  std::array<kiv::Byte, kiv::NoBtn + 1> States() const {
    std::array<kiv::Byte, kiv::NoBtn + 1> s{};
    for (int i = 0; i <= kiv::NoBtn; ++i) s[std::size_t(i)] = btn_.StateByte(kiv::Byte(i));
    return s;
  }

  // ---- Handlers ----
  //
  // Each kind of event gets the handler that its action asks for. A handler that rewrites its
  // own slot carries a guard too large to be kept inside the slot and reads it after the rewrite:
  // a raise that destroyed the running handler shows as a use after free, or as a changed guard.

  enum ChangeAction { cNone, cRelease, cLeave, cPressNext, cRegrid, cReplace, cEmpty, cThrow };
  enum PaintAction { pNone, pMessCanvas, pRegrid, pReplace, pEmpty, pThrow };
  enum NotifyAction { nNone, nRegrid, nReplace, nEmpty, nThrow };
  static constexpr int kChangeActions = 8, kPaintActions = 6, kNotifyActions = 5;
  using Guard = std::array<std::uint64_t, 3>;
  static constexpr Guard kGuard{0x6b69766775617264, 0x0123456789abcdef, 0xfedcba9876543210};

  void InstallHandlers() {
    InstallChange();
    InstallPaint();
    InstallNotify(btn_.OnEnter);
    InstallNotify(btn_.OnLeave);
  }

  void InstallChange() {
    if (change_action_ != cReplace && change_action_ != cEmpty) {
      btn_.onBtnChange = [this](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus, kiv::TMouseButton) {
        OnChange(n);
      };
      return;
    }
    btn_.onBtnChange = [this, guard = kGuard](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus,
                                              kiv::TMouseButton) {
      OnChange(n);
      if (change_action_ == cReplace)
        InstallChange();
      else
        btn_.onBtnChange = nullptr;
      Guarded(guard, "onBtnChange");
    };
  }

  void InstallPaint() {
    if (paint_action_ != pReplace && paint_action_ != pEmpty) {
      btn_.onBtnPaint = [this](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus) { OnPaint(n); };
      return;
    }
    btn_.onBtnPaint = [this, guard = kGuard](kiv::TObject*, kiv::Byte n, kiv::TBtnStatus) {
      OnPaint(n);
      if (paint_action_ == pReplace)
        InstallPaint();
      else
        btn_.onBtnPaint = nullptr;
      Guarded(guard, "onBtnPaint");
    };
  }

  void InstallNotify(kiv::TNotifyEvent& slot) {
    if (notify_action_ != nReplace && notify_action_ != nEmpty) {
      slot = [this](kiv::TObject*) { OnNotify(); };
      return;
    }
    slot = [this, &slot, guard = kGuard](kiv::TObject*) {
      if (notify_action_ == nReplace)
        InstallNotify(slot);
      else
        slot = nullptr;
      Guarded(guard, "OnEnter or OnLeave");
    };
  }

  void Guarded(const Guard& guard, const char* event) {
    if (std::memcmp(guard.data(), kGuard.data(), sizeof(Guard)) != 0 && violation_.empty())
      violation_ = std::string("a running ") + event + " handler lost its captures";
  }

  // Events and drawings must name buttons of the grid as it is when they are raised.
  void Named(kiv::Byte n, const char* event) {
    if (n < btn_.Rows() * btn_.Columns() || !violation_.empty()) return;
    violation_ = std::string(event) + " named button " + std::to_string(n) + " outside the " +
                 std::to_string(btn_.Rows()) + "x" + std::to_string(btn_.Columns()) + " grid";
  }

  // Every period_-th call of a handler that acts only now and then.
  bool Due() { return ++calls_ % period_ == 0; }

  // Every other new grid is a single button, which cuts away whatever the other one had.
  void Regrid() {
    const bool single = ++regrids_ % 2 == 0;
    btn_.SetColumns(single ? 1 : new_columns_);
    btn_.SetRows(single ? 1 : new_rows_);
    // As a host that builds a new grid sets its modes again.
    for (int j = 0; j < btn_.Rows() * btn_.Columns(); ++j) btn_.SetBtnMode(kiv::Byte(j), new_mode_);
    size_written_ = false;  // the grid sized the control again
  }

  void OnChange(kiv::Byte n) {
    Named(n, "onBtnChange");
    switch (change_action_) {
      case cRelease: btn_.ReleaseBtn(n); break;
      case cLeave:  // a modal window took the pointer
        btn_.MouseLeave();
        break;
      case cPressNext: btn_.PressBtn(kiv::Byte((n + 1) % (btn_.Rows() * btn_.Columns()))); break;
      case cRegrid: Regrid(); break;
      case cThrow: throw HandlerFailure{};
    }
  }

  void OnPaint(kiv::Byte n) {
    Named(n, "onBtnPaint");
    switch (paint_action_) {
      case pMessCanvas:
        btn_.Canvas().SetBrushStyle(kiv::bsClear);
        btn_.Canvas().SetPenWidth(6);
        break;
      case pRegrid:
        if (Due()) Regrid();
        break;
      case pThrow:
        if (Due()) throw HandlerFailure{};
        break;
    }
  }

  void OnNotify() {
    switch (notify_action_) {
      case nRegrid: Regrid(); break;
      case nThrow: throw HandlerFailure{};
    }
  }

  std::string Check() const {
    if (!violation_.empty()) return violation_;
    const int rows = btn_.Rows(), columns = btn_.Columns(), k = rows * columns;
    if (rows < 1 || columns < 1 || k > kiv::MaxBtns)
      return "grid " + std::to_string(rows) + "x" + std::to_string(columns);
    if (btn_.BtnWidth() < 10 || btn_.BtnHeight() < 10) return "button below 10 pixels";
    if (btn_.BtnEdge() < 1 || btn_.BtnEdge() > 2)
      return "BtnEdge " + std::to_string(btn_.BtnEdge());
    for (int i = 0; i <= kiv::NoBtn; ++i) {
      const kiv::Byte b = btn_.StateByte(kiv::Byte(i));
      if (i >= k && b != 0)
        return "slot " + std::to_string(i) + " beyond the grid is " + std::to_string(b);
      if (i < k && kiv::StatusOf(b) != kiv::stFlat && kiv::StatusOf(b) != kiv::stDown)
        return "slot " + std::to_string(i) + " has status " + std::to_string(kiv::StatusOf(b));
      if (i < k && kiv::ModeOf(b) > kiv::bmToggle)
        return "slot " + std::to_string(i) + " has mode 3";
    }
    if (btn_.HotBtn() != kiv::NoBtn && btn_.HotBtn() >= k)
      return "hot button " + std::to_string(btn_.HotBtn()) + " outside the grid";
    if (btn_.ReleaseBtnNr() != kiv::NoBtn && btn_.ReleaseBtnNr() >= k)
      return "armed button outside the grid";
    if (btn_.FocusBtn() != kiv::NoBtn && btn_.FocusBtn() >= k)
      return "focused cell outside the grid";
    if (btn_.Focused() && (!btn_.TabStop() || btn_.FocusBtn() == kiv::NoBtn))
      return "focused without TabStop or without a focused cell";
    if (btn_.HotBtn() != kiv::NoBtn && btn_.Cursor() != kiv::crHandPoint && !shape_lags_)
      return "hot button without the hand cursor";
    if (btn_.Cursor() != kiv::crDefault && btn_.Cursor() != kiv::crArrow &&
        btn_.Cursor() != kiv::crHandPoint)
      return "unknown cursor";
    if (!size_written_) {
      const int w =
          (btn_.BtnWidth() + btn_.BtnSpacing()) * columns - btn_.BtnSpacing() + 2 * btn_.Border();
      const int h =
          (btn_.BtnHeight() + btn_.BtnSpacing()) * rows - btn_.BtnSpacing() + 2 * btn_.Border();
      if (btn_.Width() != w || btn_.Height() != h) return "size not derived from the grid";
    }
    return "";
  }

  Window& window_;
  kiv::TKivArrayBtn btn_;
  int change_action_ = cNone;
  int paint_action_ = pNone;
  int notify_action_ = nNone;
  int period_ = 1;
  unsigned calls_ = 0;
  kiv::Byte new_rows_ = 1, new_columns_ = 1;
  kiv::TBtnMode new_mode_ = kiv::bmLatch;
  unsigned regrids_ = 0;
  std::string violation_;
  bool shape_lags_ = false;
  kiv::Byte lagging_hot_ = kiv::NoBtn;
  long steps_ = 0;
  bool size_written_ = false;
};

}  // namespace event_stream
