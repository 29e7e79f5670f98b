#include "platform/ui/embed_host.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/graphics/pixel_rows.h"
#include "platform/ui/backend.h"
#include "platform/ui/device_scale.h"
#include "platform/ui/form.h"
#include "platform/ui/native_window.h"

namespace kiv {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// CopyOpaque's rows: w pixels of each of h rows from `from` (rows `pitch` apart) to `to` (rows
// `stride` apart), which do not overlap, with the alpha byte set and, when Swap, red and blue
// exchanged. A toolkit copies every changed area this way (Qt straight into its backing store),
// so rows of eight or more go eight pixels a step, in 32-byte stores where the machine has them.
template <bool Swap>
[[gnu::always_inline]] inline void OpaqueRows(std::uint32_t* to, std::size_t stride,
                                              const PixelValue* from, std::size_t pitch,
                                              std::size_t w, std::size_t h) {
  if (w < 8) {
    for (; h > 0; --h, to += stride, from += pitch)
      for (std::size_t x = 0; x < w; ++x) to[x] = (Swap ? SwapRedBlue(from[x]) : from[x]) | kOpaque;
    return;
  }
  for (; h > 0; --h, to += stride, from += pitch)
    ForRowSteps<8>(w, [&](std::size_t i) {
      EightPixels v;
      std::memcpy(&v, from + i, sizeof v);
      if constexpr (Swap) v = (v & 0x0000FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      v |= kOpaque;
      std::memcpy(to + i, &v, sizeof v);
    });
}
KIV_WIDE_STORES void OpaqueRowsAsTheyAre(std::uint32_t* to, std::size_t stride,
                                         const PixelValue* from, std::size_t pitch, std::size_t w,
                                         std::size_t h) {
  OpaqueRows<false>(to, stride, from, pitch, w, h);
}
KIV_WIDE_STORES void OpaqueRowsSwapped(std::uint32_t* to, std::size_t stride,
                                       const PixelValue* from, std::size_t pitch, std::size_t w,
                                       std::size_t h) {
  OpaqueRows<true>(to, stride, from, pitch, w, h);
}

}  // namespace

// The form that routes the input and keeps the changed areas. It tells the host of every
// request to repaint and of every area drawn directly, which a form inside a program leaves to
// its event loop.
class EmbedHost::Form : public TForm {
 public:
  explicit Form(EmbedHost& host) : TForm(nullptr), host_(host) {}

  void InvalidateArea(const TRect& area) override {
    TForm::InvalidateArea(area);
    if (NeedsRepaint()) host_.Changed();
  }
  void AreaDrawn(const TRect& area) override {
    TForm::AreaDrawn(area);
    host_.drawn_ = true;
    host_.Changed();
  }

 private:
  EmbedHost& host_;
};

// The form's window: pixels of the host's own, and the cursor and capture handed on.
class EmbedHost::Window : public NativeWindow {
 public:
  Window(TForm& form, EmbedHost& host, std::int32_t width, std::int32_t height, std::int32_t scale)
      : NativeWindow(form),
        host_(host),
        image_(width * scale, height * scale, clBtnFace, PixelOrder::Rgb),
        scale_(scale) {}

  Bitmap& Image() override { return image_; }
  void SetSize(std::int32_t width, std::int32_t height) override {
    image_.Resize(width * scale_, height * scale_);
  }
  std::int32_t Scale() const override { return scale_; }
  void Show(const Showing&) override {}
  void Hide() override {}
  void Move(TPoint) override {}
  void SetTitle(std::string_view) override {}
  void Present(const std::vector<TRect>&) override {}
  void Focus() override {}
  void SetCursor(TCursor cursor) override { host_.CursorSet(cursor); }
  void Capture(bool) override {}

 private:
  EmbedHost& host_;
  Bitmap image_;
  std::int32_t scale_;
};

// Makes the form's window at the scale that the host was last given. It has no input of its
// own and knows nothing of the pointer or a screen: the toolkit hands the host both.
class EmbedHost::Windows : public Backend {
 public:
  explicit Windows(EmbedHost& host) : host_(host) {}

  std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                             std::int32_t height) override {
    auto window = std::make_unique<Window>(form, host_, width, height, scale);
    current = window.get();
    return window;
  }
  bool QueryPointer(TPoint&, NativeWindow*&) override { return false; }
  // Nothing comes: the toolkit's loop hands the host its input.
  WaitResult Wait(InputEvent&, const LoopSources&) override { return wrEnded; }
  bool PollEvent(InputEvent&) override { return false; }
  TRect ScreenRect() const override { return {}; }

  std::int32_t scale = 1;
  Window* current = nullptr;

 private:
  EmbedHost& host_;
};

class EmbedHost::Call {
 public:
  explicit Call(EmbedHost& host) : host_(host) { ++host_.calls_; }
  ~Call() {
    if (--host_.calls_ == 0) host_.Collect();
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

 private:
  EmbedHost& host_;
};

EmbedHost::EmbedHost()
    : windows_(std::make_unique<Windows>(*this)), form_(std::make_unique<Form>(*this)) {
  form_->AttachWindow(*windows_);
  form_->Show();
}

EmbedHost::~EmbedHost() {
  // The controls go with the form; nothing they do on the way is the toolkit's business.
  on_needs_paint_ = nullptr;
  on_cursor_ = nullptr;
}

TComponent* EmbedHost::Owner() { return form_.get(); }

TControl& EmbedHost::InsertControl(std::unique_ptr<TControl> control) {
  return form_->InsertControl(std::move(control));
}

void EmbedHost::RemoveControl(TControl& control) {
  std::unique_ptr<TControl> taken = form_->RemoveControl(control);
  if (!taken) return;
  if (focus_ == &control) focus_ = nullptr;
  if (calls_ > 0) removed_.push_back(std::move(taken));  // its own operation may be running
}

const std::vector<std::unique_ptr<TControl>>& EmbedHost::Controls() const {
  return form_->Controls();
}

bool EmbedHost::Holds(const TControl& control) const {
  return std::any_of(Controls().begin(), Controls().end(),
                     [&](const auto& c) { return c.get() == &control; });
}

void EmbedHost::Collect() {
  // Destroying a control runs none of its handlers; the list is swapped out first all the same.
  std::vector<std::unique_ptr<TControl>> gone;
  gone.swap(removed_);
}

void EmbedHost::SetSize(std::int32_t width, std::int32_t height, std::int32_t scale) {
  CheckedScale(scale);
  width = std::max(width, 0);
  height = std::max(height, 0);
  Call call(*this);
  std::exception_ptr error;
  if (scale != Scale()) {
    // The form takes its scale with its window, which it takes only while hidden. Hiding ends
    // the hover; an error from a leave handler is thrown once the host is whole again.
    try {
      form_->Hide();
    } catch (...) {
      error = std::current_exception();
    }
    windows_->scale = scale;
    form_->AttachWindow(*windows_);
  }
  form_->SetClientWidth(width);
  form_->SetClientHeight(height);
  if (!form_->Visible()) {
    form_->Show();
    // Showing focuses a control; the toolkit says whether the host has the focus.
    if (!focused_) form_->SetFocusedControl(nullptr);
  }
  if (error) std::rethrow_exception(error);
}

std::int32_t EmbedHost::Width() const { return form_->ClientWidth(); }
std::int32_t EmbedHost::Height() const { return form_->ClientHeight(); }
std::int32_t EmbedHost::Scale() const { return form_->Scale(); }

void EmbedHost::SetColor(TColor color) {
  Call call(*this);
  form_->SetColor(color);
}

void EmbedHost::SetFont(const TFont& font) {
  Call call(*this);
  form_->SetFont(font);
}

void EmbedHost::Dispatch(const InputEvent& e) {
  Call call(*this);
  InputEvent event = e;
  event.window = windows_->current;
  form_->HandleInput(event);
}

void EmbedHost::PointerMove(std::int32_t x, std::int32_t y, TShiftState shift) {
  InputEvent e;
  e.kind = InputEvent::MouseMove;
  e.x = x;
  e.y = y;
  e.shift = shift;
  Dispatch(e);
}

void EmbedHost::PointerPress(TMouseButton button, std::int32_t x, std::int32_t y,
                             TShiftState shift) {
  InputEvent e;
  e.kind = InputEvent::MouseDown;
  e.button = button;
  e.x = x;
  e.y = y;
  e.shift = TShiftState(shift | ButtonShift(button));
  Dispatch(e);
}

void EmbedHost::PointerRelease(TMouseButton button, std::int32_t x, std::int32_t y,
                               TShiftState shift) {
  InputEvent e;
  e.kind = InputEvent::MouseUp;
  e.button = button;
  e.x = x;
  e.y = y;
  e.shift = TShiftState(shift & ~(ButtonShift(button) | ssDouble));
  Dispatch(e);
}

void EmbedHost::PointerLeave() {
  InputEvent e;
  e.kind = InputEvent::PointerLeft;
  Dispatch(e);
}

bool EmbedHost::Captured() const { return form_->Captured() != nullptr; }

void EmbedHost::SetFocused(bool focused) {
  if (focused == focused_) return;
  Call call(*this);
  focused_ = focused;
  InputEvent e;
  e.kind = focused ? InputEvent::FocusGained : InputEvent::FocusLost;
  Dispatch(e);
  if (!focused) {
    focus_ = form_->FocusedControl();
    form_->SetFocusedControl(nullptr);
    return;
  }
  TControl* back = std::exchange(focus_, nullptr);
  if (back && Holds(*back) && back->CanFocus())
    form_->SetFocusedControl(back);
  else
    form_->SelectNext(true);
}

bool EmbedHost::KeyPress(std::uint16_t key, TShiftState shift) {
  if (key == kiv::Key::F4 && (shift & ssAlt)) return false;
  const auto focusable = std::count_if(Controls().begin(), Controls().end(),
                                       [](const auto& c) { return c->CanFocus(); });
  if (focusable == 0 || (key == kiv::Key::Tab && focusable < 2)) return false;
  Call call(*this);
  // A control may have become able to take the focus since the host got it (a TabStop turned on).
  const TControl* focused = form_->FocusedControl();
  if (!focused || !focused->CanFocus()) form_->SelectNext(true);
  InputEvent e;
  e.kind = InputEvent::KeyDown;
  e.key = key;
  e.shift = shift;
  Dispatch(e);
  return true;
}

bool EmbedHost::NeedsPaint() const { return form_->NeedsRepaint() || drawn_; }

const std::vector<TRect>& EmbedHost::Paint() {
  Call call(*this);
  // What the paint handlers ask for while the repaint runs is answered after it.
  asked_ = true;
  try {
    form_->RepaintDirty();
  } catch (...) {
    // The form keeps the area to repaint and what was drawn of it. The toolkit hears of the next
    // change, not of this one again: a handler that always throws would make it paint forever.
    asked_ = false;
    throw;
  }
  form_->TakeChanged(changed_);
  // A repaint that failed left its area in the list; the one that succeeded covers it.
  for (std::size_t i = 0; i < changed_.size();) {
    const TRect a = changed_[i];
    bool covered = false;
    for (std::size_t j = 0; j < changed_.size() && !covered; ++j)
      covered = j != i && Intersect(a, changed_[j]) == a && (changed_[j] != a || j < i);
    if (covered)
      changed_.erase(changed_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  drawn_ = false;
  asked_ = false;
  if (NeedsPaint()) Changed();
  return changed_;
}

const Bitmap& EmbedHost::Pixels() const { return windows_->current->Image(); }

void EmbedHost::CopyOpaque(const TRect& area, std::uint32_t* dst, std::size_t stride,
                           PixelOrder order) const {
  const Bitmap& pixels = Pixels();
  const TRect a = Intersect(area, pixels.Bounds());
  if (a.IsEmpty()) return;
  const auto rows = order != pixels.Order() ? OpaqueRowsSwapped : OpaqueRowsAsTheyAre;
  rows(dst + std::size_t(a.Top - area.Top) * stride + std::size_t(a.Left - area.Left), stride,
       pixels.Row(a.Top) + a.Left, pixels.Stride(), std::size_t(a.Width()),
       std::size_t(a.Height()));
}

void EmbedHost::SetOnNeedsPaint(std::function<void()> on_needs_paint) {
  on_needs_paint_ = std::move(on_needs_paint);
  if (NeedsPaint() && !asked_) Changed();
}

void EmbedHost::SetOnCursor(std::function<void(TCursor)> on_cursor) {
  on_cursor_ = std::move(on_cursor);
}

void EmbedHost::Changed() {
  if (asked_ || !on_needs_paint_) return;
  asked_ = true;
  on_needs_paint_();
}

void EmbedHost::CursorSet(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (on_cursor_) on_cursor_(cursor);
}

bool EmbedHost::ClickCell(TControl& control, std::int32_t cell) {
  if (!Holds(control) || !control.Visible() || !control.Enabled()) return false;
  if (cell < 0 || cell >= control.AccessibleCellCount()) return false;
  Call call(*this);
  const TRect r = CellRect(control, cell).Offset(-control.Left(), -control.Top());
  const std::int32_t x = r.Left + r.Width() / 2;
  const std::int32_t y = r.Top + r.Height() / 2;
  // The same press and release as the form's accessibility tree gives a cell.
  form_->ResyncPointer();
  control.MouseEnter();
  control.MouseMove(0, x, y);
  control.MouseDown(mbLeft, ssLeft, x, y);
  if (!Holds(control)) return true;  // a handler took the control away; it lives until we return
  control.MouseUp(mbLeft, 0, x, y);
  control.MouseLeave();
  return true;
}

TRect EmbedHost::CellRect(const TControl& control, std::int32_t cell) {
  AccessibleCell c;
  control.DescribeCell(cell, c);
  return c.rect.Offset(control.Left(), control.Top());
}

}  // namespace kiv
