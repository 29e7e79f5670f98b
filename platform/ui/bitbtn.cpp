#include "platform/ui/bitbtn.h"

#include "platform/ui/bind.h"

namespace kiv {

// The look is a function of three bits: pressed_ && inside_ (sunken), focused_ (focus frame),
// and Enabled (grey caption). A click is a left press and a left release both inside the
// button, or Space or Enter while it has the focus.

TBitBtn::TBitBtn(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TBitBtn::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Invalidate();
  if (Accessibility()) Accessibility()->TextChanged(*this);
}

std::string TBitBtn::AccessibleName() const {
  std::string name = TControl::AccessibleName();
  return name.empty() ? caption_ : name;
}

void TBitBtn::Click() {
  Raise(OnClick, this);
  // Read again after the handler, which may have changed the button or its window.
  if (modal_result_ == mrNone) return;
  if (Parent()) Parent()->ChooseModalResult(modal_result_);
}

bool TBitBtn::DialogKey(std::uint16_t key) {
  if (key == kiv::Key::Escape ? !cancel_ : key != kiv::Key::Return || !default_) return false;
  Click();
  return true;
}

void TBitBtn::KeyDown(std::uint16_t key, TShiftState) {
  if (key == Key::Space || key == Key::Return) Click();
}

void TBitBtn::FocusChanged(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Invalidate();
}

void TBitBtn::MouseDown(TMouseButton Button, TShiftState, std::int32_t, std::int32_t) {
  if (Button != mbLeft) return;
  pressed_ = true;
  inside_ = true;
  Invalidate();
}

void TBitBtn::MouseMove(TShiftState, std::int32_t X, std::int32_t Y) {
  if (!pressed_) return;
  const bool inside = ClientRect().Contains(X, Y);
  if (inside == inside_) return;
  inside_ = inside;
  Invalidate();
}

void TBitBtn::MouseUp(TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y) {
  if (Button != mbLeft || !pressed_) return;
  const bool click = ClientRect().Contains(X, Y);
  pressed_ = false;
  inside_ = false;
  Invalidate();
  if (click) Click();
}

void TBitBtn::Paint() {
  TCanvas& c = Canvas();
  const std::int32_t w = Width();
  const std::int32_t h = Height();
  const bool sunken = pressed_ && inside_;
  c.SetBrushColor(clBtnFace);
  c.FillRect(ClientRect());

  // Raised: light top and left, black bottom and right with a shadow line inside.
  // Sunken: a black frame with a shadow line inside it. The edges are one-pixel fills.
  const auto edge = [&c](TColor top_left, TColor bottom_right, TRect r) {
    c.SetBrushColor(top_left);
    c.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
    c.FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    c.SetBrushColor(bottom_right);
    c.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    c.FillRect({r.Left, r.Bottom - 1, r.Right - 1, r.Bottom});
  };
  if (sunken) {
    edge(clBlack, clBlack, {0, 0, w, h});
    edge(clBtnShadow, clBtnFace, {1, 1, w - 1, h - 1});
  } else {
    edge(clBtnHighlight, clBlack, {0, 0, w, h});
    edge(clBtnFace, clBtnShadow, {1, 1, w - 1, h - 1});
  }

  TFont font = Font();
  if (!Enabled()) font.SetColor(clBtnShadow);
  c.SetFont(font);
  c.SetBrushStyle(bsClear);
  const std::int32_t shift = sunken ? 1 : 0;
  const std::int32_t tw = c.TextWidth(caption_);
  const std::int32_t th = c.TextHeight(caption_);
  c.TextOut((w - tw) / 2 + shift, (h - th) / 2 + shift, caption_);

  if (focused_) {
    // A dotted frame, every other pixel, four pixels inside the edge.
    c.SetBrushColor(clBlack);
    const TRect f{4, 4, w - 4, h - 4};
    const auto dot = [&c](std::int32_t x, std::int32_t y) { c.FillRect({x, y, x + 1, y + 1}); };
    for (std::int32_t x = f.Left; x < f.Right; x += 2) {
      dot(x, f.Top);
      dot(x, f.Bottom - 1);
    }
    for (std::int32_t y = f.Top; y < f.Bottom; y += 2) {
      dot(f.Left, y);
      dot(f.Right - 1, y);
    }
  }
}

}  // namespace kiv
