/*
 * Implements the control base: TControl keeps its bounds, visibility, colour and font and reports
 * each change to its parent as areas to repaint, focus or cursor changes, and TGraphicControl
 * draws through a canvas whose target is the parent's backing store. Colour and font follow the
 * parent while their follow flags are set; an explicit write ends that.
 */
#include "platform/ui/control.h"

#include <algorithm>
#include <climits>

namespace kiv {

namespace {

using i64 = std::int64_t;

// A size that keeps the far edge within 32 bits: a negative size is 0, a larger one shrinks.
std::int32_t Fit(std::int32_t start, std::int32_t size) {
  // Done in 64 bits so the limit cannot overflow: start 2147483600 with size 100 gives 47, putting
  // the far edge at INT32_MAX.
  return std::int32_t(std::clamp<i64>(size, 0, i64(INT32_MAX) - start));
}

// Keeps ParentToClient from overflowing, e.g. x = INT32_MIN with Left 5 gives INT32_MIN.
std::int32_t Saturate(i64 v) { return std::int32_t(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

void TControl::SetParent(ControlParent* parent) {
  if (parent_ == parent) return;
  // The old parent repaints where the control was before the new one repaints where it now is.
  if (parent_ && visible_) parent_->InvalidateArea(bounds_);
  parent_ = parent;
  FollowParent();
  if (parent_ && visible_) parent_->InvalidateArea(bounds_);
}

void TControl::FollowParent() {
  if (!parent_) return;
  if (parent_color_ && color_ != parent_->ParentColorValue()) {
    color_ = parent_->ParentColorValue();
    ColorChanged();
  }
  if (parent_font_ && !(font_ == parent_->ParentFontValue())) {
    font_.Assign(parent_->ParentFontValue());
    FontChanged();
  }
}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
  // Each far edge is start plus a fitted size, so it stays within 32 bits.
  const TRect next{left, top, left + Fit(left, width), top + Fit(top, height)};
  if (next == bounds_) return;
  const TRect old = bounds_;
  bounds_ = next;
  // Both areas are asked for, since the control may move to a place disjoint from the old one.
  if (parent_ && visible_) {
    parent_->InvalidateArea(old);
    parent_->InvalidateArea(bounds_);
  }
}

TPoint TControl::ParentToClient(std::int32_t x, std::int32_t y) const {
  return {Saturate(i64(x) - Left()), Saturate(i64(y) - Top())};
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (!parent_) return;
  // Called directly rather than through Invalidate, which skips hidden controls: hiding must still
  // repaint the area left behind.
  parent_->InvalidateArea(bounds_);
  if (!v) parent_->FocusableChanged(*this);
}

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  Invalidate();
  if (!v && parent_) parent_->FocusableChanged(*this);
}

void TControl::SetColor(TColor c) {
  // Following ends even when the colour is unchanged.
  parent_color_ = false;
  if (color_ == c) return;
  color_ = c;
  ColorChanged();
}

void TControl::SetParentColor(bool v) {
  parent_color_ = v;
  if (v) FollowParent();
}

void TControl::SetFont(const TFont& f) {
  parent_font_ = false;
  if (font_ == f) return;
  font_.Assign(f);
  FontChanged();
}

void TControl::SetParentFont(bool v) {
  parent_font_ = v;
  if (v) FollowParent();
}

void TControl::SetCursor(TCursor c) {
  if (cursor_ == c) return;
  cursor_ = c;
  if (parent_) parent_->CursorChanged(*this);
}

void TControl::Invalidate() {
  if (parent_ && visible_) parent_->InvalidateArea(bounds_);
}

void TControl::PaintArea(const TRect&) {}
void TControl::MouseDown(TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
void TControl::MouseMove(TShiftState, std::int32_t, std::int32_t) {}
void TControl::MouseUp(TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
void TControl::MouseEnter() {}
void TControl::MouseLeave() {}
void TControl::KeyDown(std::uint16_t, TShiftState) {}
void TControl::FocusChanged(bool) {}

void TControl::SetAccessibleName(std::string name) {
  if (name == accessible_name_) return;
  accessible_name_ = std::move(name);
  if (Accessibility()) Accessibility()->TextChanged(*this);
}

void TControl::SetAccessibleDescription(std::string description) {
  if (description == accessible_description_) return;
  accessible_description_ = std::move(description);
  if (Accessibility()) Accessibility()->TextChanged(*this);
}

void TControl::DescribeCell(std::int32_t, AccessibleCell&) const {}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

void TGraphicControl::PaintArea(const TRect& area) {
  paint_clip_ = area;
  // Done clears painting_ even when Paint throws, so Target stops narrowing the clip after the
  // repaint.
  painting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{painting_};
  Paint();
}

kiv::GraphicsContext& TGraphicControl::Graphics() {
  if (!Parent()) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  return Parent()->Graphics();
}

Bitmap& TGraphicControl::Target(TPoint& origin, TRect& clip) {
  Bitmap* store = Parent() ? Parent()->BackingStore() : nullptr;
  if (!store) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  origin = {Left(), Top()};
  // A hidden control gets an empty clip, so drawing outside a repaint changes nothing; during a
  // repaint the area asked for, shifted to parent coordinates, narrows it further.
  clip = Visible() ? BoundsRect() : TRect{};
  if (painting_) clip = Intersect(clip, paint_clip_.Offset(Left(), Top()));
  return *store;
}

void TGraphicControl::Damaged(const TRect& area) {
  if (Parent()) Parent()->AreaDrawn(area);
}

}  // namespace kiv
