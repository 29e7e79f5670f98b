#pragma once
// Drives an array-button control with a stream of steps decoded from bytes (pointer moves over
// cells, gaps, the border and far outside; presses and releases of each mouse button; entering
// and leaving; full repaints; property writes; PressBtn and ReleaseBtn with any number; mode and
// group writes; handlers that re-enter the control) and checks the control's invariants after
// every step. Header-only so that the fuzz target can use it without the test libraries.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "control/kivArrayBtn.h"
#include "platform/graphics/bitmap.h"

namespace event_stream {

// A window with a backing store that can be taken away, and nothing else.
class Window : public ControlParent {
 public:
  // Small, because every stream gets a fresh window; drawing beyond it is clipped.
  Window() : bitmap_(150, 150) {}
  Bitmap* BackingStore() override { return has_store ? &bitmap_ : nullptr; }
  void InvalidateArea(const TRect&) override {}
  void AreaDrawn(const TRect&) override {}
  void CursorChanged(TControl&) override {}
  TColor ParentColorValue() const override { return clBtnFace; }
  const TFont& ParentFontValue() const override { return font_; }
  bool has_store = true;

 private:
  Bitmap bitmap_;
  TFont font_;
};

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  Byte Next() { return at_ < size_ ? data_[at_++] : 0; }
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

// Runs the whole stream; returns "" or the first broken invariant, with the step it followed.
class Runner {
 public:
  Runner() : btn_(nullptr) {
    btn_.SetName("fuzzed");
    btn_.SetParent(&window_);
    btn_.onBtnChange = [this](TObject*, Byte n, TBtnStatus, TMouseButton) { OnChange(n); };
    btn_.onBtnPaint = [this](TObject*, Byte, TBtnStatus) { OnPaint(); };
  }

  std::string Run(Bytes in) {
    for (int step = 0; !in.Empty(); ++step) {
      const Byte op = in.Next();
      std::string broken = Step(op, in);
      if (broken.empty()) broken = Check();
      if (!broken.empty())
        return "step " + std::to_string(step) + " (op " + std::to_string(op % kOps) +
               "): " + broken;
    }
    return "";
  }

  const TKivArrayBtn& Control() const { return btn_; }

 private:
  static constexpr int kOps = 18;

  std::string Step(Byte op, Bytes& in) {
    switch (op % kOps) {
      case 0: {  // onto a cell, possibly outside the grid
        const TRect r = btn_.GetBtnRect(Byte(in.Next() % 50));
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
      case 5: return Press(TMouseButton(in.Next() % 3));
      case 6: btn_.MouseUp(TMouseButton(in.Next() % 3), 0, in.Next32(), in.Next32()); break;
      case 7: btn_.MouseEnter(); break;
      case 8: btn_.MouseLeave(); break;
      case 9:
        if (!window_.has_store) break;  // the platform repaints only what it can draw on
        return Painted([this] { btn_.PaintArea(btn_.ClientRect()); });
      case 10: return WriteProperty(in.Next(), in.Next());
      case 11: {
        const Byte n = in.Next();
        const TBtnStatus before = btn_.GetBtnStatus(n);
        btn_.PressBtn(n);
        return before == stFlat ? GroupHasOneDown(n) : "";
      }
      case 12: btn_.ReleaseBtn(in.Next()); break;
      case 13: {
        const Byte n = in.Next();
        const auto mode = TBtnMode(in.Next() % 4);
        const Byte before = btn_.StateByte(n);
        try {
          btn_.SetBtnMode(n, mode);
          if (mode > bmToggle) return "mode 3 accepted";
        } catch (const std::invalid_argument&) {
          if (mode <= bmToggle) return "valid mode refused";
          if (btn_.StateByte(n) != before) return "refused mode changed the state";
        }
        break;
      }
      case 14: {
        const Byte n = in.Next();
        const Byte group = in.Next() % 20;
        try {
          btn_.SetBtnGroup(n, group);
          if (group > 15) return "group above 15 accepted";
        } catch (const std::invalid_argument&) {
          if (group <= 15) return "valid group refused";
        }
        break;
      }
      case 15:
        change_action_ = in.Next() % 4;
        paint_messes_ = in.Next() % 2;
        break;
      case 16: window_.has_store = !window_.has_store; break;
      case 17: btn_.SetDesigning(in.Next() % 4 == 0); break;
    }
    return "";
  }

  std::string Press(TMouseButton b) {
    const Byte hot = btn_.HotBtn();
    const TBtnStatus before = btn_.GetBtnStatus(hot);
    btn_.MouseDown(b, 0, 0, 0);
    if (hot != NoBtn && before == stFlat) return GroupHasOneDown(hot);
    return "";
  }

  // After a press of n at most one button of its group is down: n, or the one that a handler
  // pressed instead.
  std::string GroupHasOneDown(Byte n) {
    int down = 0;
    for (int j = 0; j < btn_.Rows() * btn_.Columns(); ++j)
      if (btn_.GetBtnGroup(Byte(j)) == btn_.GetBtnGroup(n) && btn_.GetBtnStatus(Byte(j)) == stDown)
        ++down;
    return down <= 1 ? ""
                     : std::to_string(down) + " buttons down in the group of " + std::to_string(n);
  }

  std::string WriteProperty(Byte which, Byte v) {
    switch (which % 10) {
      case 0: btn_.SetBorder(v); break;
      case 1: btn_.SetBtnHeight(v); break;
      case 2: btn_.SetBtnSpacing(v); break;
      case 3: btn_.SetBtnWidth(v); break;
      case 4: btn_.SetColumns(v % 64); break;
      case 5: btn_.SetRows(v % 64); break;
      case 6: btn_.SetBtnShape(TBtnShape(v % 2)); return "";
      case 7:
        return Painted([&] {
          try {
            btn_.SetBtnEdge(v);
          } catch (const EInvalidOperation&) {
            if (window_.has_store) throw;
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
    const auto before = States();
    paint();
    return States() == before ? "" : "painting changed a status";
  }

  std::array<Byte, NoBtn + 1> States() const {
    std::array<Byte, NoBtn + 1> s{};
    for (int i = 0; i <= NoBtn; ++i) s[std::size_t(i)] = btn_.StateByte(Byte(i));
    return s;
  }

  void OnChange(Byte n) {
    switch (change_action_) {
      case 1: btn_.ReleaseBtn(n); break;
      case 2: btn_.MouseLeave(); break;  // a modal window took the pointer
      case 3: btn_.PressBtn(Byte((n + 1) % (btn_.Rows() * btn_.Columns()))); break;
    }
  }

  void OnPaint() {
    if (!paint_messes_) return;
    btn_.Canvas().SetBrushStyle(bsClear);
    btn_.Canvas().SetPenWidth(6);
  }

  std::string Check() const {
    const int rows = btn_.Rows(), columns = btn_.Columns(), k = rows * columns;
    if (rows < 1 || columns < 1 || k > MaxBtns)
      return "grid " + std::to_string(rows) + "x" + std::to_string(columns);
    if (btn_.BtnWidth() < 10 || btn_.BtnHeight() < 10) return "button below 10 pixels";
    if (btn_.BtnEdge() < 1 || btn_.BtnEdge() > 2)
      return "BtnEdge " + std::to_string(btn_.BtnEdge());
    for (int i = 0; i <= NoBtn; ++i) {
      const Byte b = btn_.StateByte(Byte(i));
      if (i >= k && b != 0)
        return "slot " + std::to_string(i) + " beyond the grid is " + std::to_string(b);
      if (i < k && StatusOf(b) != stFlat && StatusOf(b) != stDown)
        return "slot " + std::to_string(i) + " has status " + std::to_string(StatusOf(b));
      if (i < k && ModeOf(b) > bmToggle) return "slot " + std::to_string(i) + " has mode 3";
    }
    if (btn_.HotBtn() != NoBtn && btn_.HotBtn() >= k)
      return "hot button " + std::to_string(btn_.HotBtn()) + " outside the grid";
    if (btn_.ReleaseBtnNr() != NoBtn && btn_.ReleaseBtnNr() >= k)
      return "armed button outside the grid";
    if (btn_.HotBtn() != NoBtn && btn_.Cursor() != crHandPoint)
      return "hot button without the hand cursor";
    if (btn_.Cursor() != crDefault && btn_.Cursor() != crArrow && btn_.Cursor() != crHandPoint)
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

  Window window_;
  TKivArrayBtn btn_;
  int change_action_ = 0;
  bool paint_messes_ = false;
  bool size_written_ = false;
};

}  // namespace event_stream
