#include "integrations/imgui/array_btn.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "imgui_internal.h"

namespace kiv {
namespace imgui {

namespace {

// The keys a focused control acts on, as ImGui names them.
constexpr struct {
  ImGuiKey imgui;
  std::uint16_t vk;
} kKeys[] = {{ImGuiKey_LeftArrow, kiv::Key::Left},    {ImGuiKey_RightArrow, kiv::Key::Right},
             {ImGuiKey_UpArrow, kiv::Key::Up},        {ImGuiKey_DownArrow, kiv::Key::Down},
             {ImGuiKey_Home, kiv::Key::Home},         {ImGuiKey_End, kiv::Key::End},
             {ImGuiKey_Space, kiv::Key::Space},       {ImGuiKey_Enter, kiv::Key::Return},
             {ImGuiKey_KeyPadEnter, kiv::Key::Return}};

constexpr TMouseButton kButtons[] = {mbLeft, mbRight, mbMiddle};  // ImGui's 0, 1 and 2

// The device pixels per logical pixel: ImGui's framebuffer scale, whole, from 1 to 3.
std::int32_t FrameScale(const ImGuiIO& io) {
  const float s = std::round(io.DisplayFramebufferScale.x);
  return s < 1 ? 1 : s > 3 ? 3 : std::int32_t(s);
}

// A logical pixel of the item, rounded down; a pointer that a capture follows far off stays
// within 32 bits.
std::int32_t Coordinate(float v) {
  constexpr float kFar = 1 << 30;
  return std::int32_t(std::floor(v < -kFar ? -kFar : v > kFar ? kFar : v));
}

TShiftState Shift(const ImGuiIO& io) {
  TShiftState s = 0;
  if (io.KeyShift) s |= ssShift;
  if (io.KeyAlt) s |= ssAlt;
  if (io.KeyCtrl) s |= ssCtrl;
  for (int b = 0; b < 3; ++b)
    if (io.MouseDown[b]) s |= ButtonShift(kButtons[b]);
  return s;
}

// Marks the state as inside ArrayBtn for as long as it lives; its destructor runs no one's code.
class Running {
 public:
  explicit Running(bool& flag) : flag_(flag) {
    if (flag_) throw std::logic_error("kiv::imgui::ArrayBtn called again from its own handler");
    flag_ = true;
  }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& flag_;
};

// The host's area is the control's, at the frame's scale; a change repaints it all.
void FitHost(EmbedHost& host, const TKivArrayBtn& control, std::int32_t scale) {
  const std::int32_t width = control.Left() + control.Width();
  const std::int32_t height = control.Top() + control.Height();
  if (width != host.Width() || height != host.Height() || scale != host.Scale())
    host.SetSize(width, height, scale);
}

std::array<TBtnStatus, MaxBtns> Statuses(const TKivArrayBtn& control) {
  std::array<TBtnStatus, MaxBtns> s{};
  for (Byte n = 0; n < MaxBtns; ++n) s[n] = control.GetBtnStatus(n);
  return s;
}

}  // namespace

ArrayBtnState::ArrayBtnState(std::unique_ptr<Texture> texture) : texture_(std::move(texture)) {
  if (!texture_) throw std::invalid_argument("kiv::imgui::ArrayBtnState needs a texture");
  control_ = &host_.Insert(std::make_unique<TKivArrayBtn>(host_.Owner()));
  host_.SetOnNeedsPaint([this] {
    if (!running_ && on_needs_frame_) on_needs_frame_();
  });
}

ArrayBtnState::~ArrayBtnState() = default;

void ArrayBtnState::SetOnNeedsFrame(std::function<void()> on_needs_frame) {
  on_needs_frame_ = std::move(on_needs_frame);
}

// Input, in the order the platform's windows give it: the move to where the pointer is first,
// then presses, then releases, then the leave once neither hover nor capture holds. A left press
// makes the item ImGui's active one, so that no other widget takes the pointer while the control
// holds the capture. Every call into the host may run handlers, which may change the grid: the
// size is read again before the pixels are taken.
bool ArrayBtn(const char* str_id, ArrayBtnState& state) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  EmbedHost& host = state.host_;
  Running running(state.running_);
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ImGuiIO& io = g.IO;
  if (window->SkipItems) {
    // A collapsed or hidden window: the pointer is not over the control any more, and the
    // control has no focus; a capture still ends with the left release.
    if (state.left_down_ && !io.MouseDown[0]) {
      state.left_down_ = false;
      host.PointerRelease(mbLeft, state.last_x_, state.last_y_, Shift(io));
    }
    if (state.inside_ && !state.left_down_) {
      state.inside_ = false;
      host.PointerLeave();
    }
    if (host.Focused()) host.SetFocused(false);
    return false;
  }
  TKivArrayBtn& control = *state.control_;

  const std::int32_t scale = FrameScale(io);
  FitHost(host, control, scale);
  const std::int32_t width = host.Width();
  const std::int32_t height = host.Height();

  const ImGuiID id = window->GetID(str_id);
  // On whole device pixels, so that each texel lands on one pixel.
  const ImVec2 at(std::floor(window->DC.CursorPos.x * scale) / scale,
                  std::floor(window->DC.CursorPos.y * scale) / scale);
  const ImRect bb(at, ImVec2(at.x + width, at.y + height));
  ImGui::ItemSize(bb);
  const bool shown = ImGui::ItemAdd(bb, id);

  const auto before = Statuses(control);
  const bool hovered = shown && ImGui::ItemHoverable(bb, id);
  // Off the window ImGui knows no position (-FLT_MAX): the last one stands for it.
  const bool valid = ImGui::IsMousePosValid();
  const std::int32_t x = valid ? Coordinate(io.MousePos.x - bb.Min.x) : state.last_x_;
  const std::int32_t y = valid ? Coordinate(io.MousePos.y - bb.Min.y) : state.last_y_;
  const TShiftState shift = Shift(io);
  if ((hovered || state.left_down_) && valid) {
    if (!state.inside_ || x != state.last_x_ || y != state.last_y_) {
      state.inside_ = true;
      state.last_x_ = x;
      state.last_y_ = y;
      host.PointerMove(x, y, shift);
    }
    for (int b = 0; b < 3; ++b) {
      if (!io.MouseClicked[b] || !hovered) continue;
      if (b == 0) {
        state.left_down_ = true;
        ImGui::SetActiveID(id, window);
      }
      // The focus first, so that a control that takes it moves its focused cell to the press.
      ImGui::FocusWindow(window);
      ImGui::SetFocusID(id, window);
      if (!host.Focused()) host.SetFocused(true);
      host.PointerPress(kButtons[b], x, y, shift | (io.MouseDoubleClicked[b] ? ssDouble : 0));
    }
    for (int b = 1; b < 3; ++b)
      if (io.MouseReleased[b] && hovered) host.PointerRelease(kButtons[b], x, y, shift);
  }
  // The left release ends the capture wherever it happens, off the window too (where the
  // pointer's last place in it stands for it).
  if (state.left_down_ && !io.MouseDown[0]) {
    state.left_down_ = false;
    host.PointerRelease(mbLeft, x, y, shift);
  }
  if (g.ActiveId == id && !state.left_down_) ImGui::ClearActiveID();
  if (state.inside_ && !hovered && !state.left_down_) {
    state.inside_ = false;
    host.PointerLeave();
  }
  if ((hovered || state.left_down_) && host.Cursor() == crHandPoint)
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

  // Keys while the item has ImGui's focus; the host passes on what the control does not take.
  const bool focused = shown && g.NavId == id && g.NavWindow == window;
  if (focused != host.Focused()) host.SetFocused(focused);
  if (focused) {
    for (const auto& k : kKeys)
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(k.imgui))) host.KeyPress(k.vk, shift);
  }

  const bool changed = Statuses(control) != before;
  if (!shown) return changed;  // the pixels wait in the host until the item shows again
  // A handler may have changed the grid: this frame shows the new size over the old item.
  FitHost(host, control, scale);
  const std::vector<TRect>& areas = host.Paint();
  const Bitmap& pixels = host.Pixels();
  Texture& texture = *state.texture_;
  if (pixels.Width() != state.texture_width_ || pixels.Height() != state.texture_height_) {
    texture.Allocate(pixels.Width(), pixels.Height());
    state.texture_width_ = pixels.Width();
    state.texture_height_ = pixels.Height();
    if (!pixels.Bounds().IsEmpty()) texture.Update(pixels, pixels.Bounds());
  } else {
    for (const TRect& area : areas) texture.Update(pixels, area);
  }
  window->DrawList->AddImage(texture.Id(), bb.Min,
                             ImVec2(bb.Min.x + host.Width(), bb.Min.y + host.Height()));
  return changed;
}

}  // namespace imgui
}  // namespace kiv
