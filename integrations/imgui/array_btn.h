#pragma once
// The array-button control as a Dear ImGui widget. A retained ArrayBtnState owns an embedding
// host, the control on it and a texture; kiv::imgui::ArrayBtn() lays the control out as one item
// of the current window, feeds it ImGui's pointer and keys, and draws it as an image whose
// texture takes only the areas that changed. The renderer is the program's: it supplies the
// texture through the small interface below (gl3_texture.h has one for OpenGL 3).
//
//   kiv::imgui::ArrayBtnState tools(std::make_unique<kiv::imgui::Gl3Texture>());
//   tools.Control().SetColumns(5);                // configure once, as any TKivArrayBtn
//   tools.Control().onBtnChange = ...;            // handlers run inside ArrayBtn()
//   ...                                           // every frame, between Begin and End:
//   if (kiv::imgui::ArrayBtn("tools", tools)) { /* a button went down or up */ }
//
// Sizes are logical pixels, which are ImGui's own coordinates; the texture has
// DisplayFramebufferScale (rounded, 1 to 3) device pixels per logical pixel.

#include <cstdint>
#include <functional>
#include <memory>

#include "control/kivArrayBtn.h"
#include "imgui.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/embed_host.h"

namespace kiv {
namespace imgui {

// A texture of the renderer that shows the control's pixels. ArrayBtn allocates it at the size of
// the pixels, then updates it by the areas that changed; nothing is read back.
class Texture {
 public:
  virtual ~Texture() = default;
  // Makes the texture `width` x `height` device pixels; its content may be anything until updated.
  virtual void Allocate(std::int32_t width, std::int32_t height) = 0;
  // Copies `area` (device pixels, inside both) of `pixels` to the same place of the texture. The
  // pixels are 0x00RRGGBB or 0x00BBGGRR as `pixels.Order()` says; the top byte is not alpha.
  virtual void Update(const Bitmap& pixels, const TRect& area) = 0;
  // What ImGui::Image and ImDrawList::AddImage take for it.
  virtual ImTextureID Id() const = 0;
};

// What a TKivArrayBtn needs to live between frames, as ImGui keeps the state of its own widgets:
// the host it is placed on, the control and the texture. Not copyable or movable, since the
// control's handlers may point at it.
class ArrayBtnState {
 public:
  // A 2 x 2 grid, as any new TKivArrayBtn; `texture` must not be null.
  explicit ArrayBtnState(std::unique_ptr<Texture> texture);
  ~ArrayBtnState();
  ArrayBtnState(const ArrayBtnState&) = delete;
  ArrayBtnState& operator=(const ArrayBtnState&) = delete;

  TKivArrayBtn& Control() { return *control_; }
  EmbedHost& Host() { return host_; }
  const Texture& Tex() const { return *texture_; }

  // Called once when the control changed outside ArrayBtn (PressBtn from a button's handler,
  // say): a program that sleeps until input arrives should draw a frame. Never called from a
  // frame's own ArrayBtn call.
  void SetOnNeedsFrame(std::function<void()> on_needs_frame);

 private:
  friend bool ArrayBtn(const char* str_id, ArrayBtnState& state);

  EmbedHost host_;
  TKivArrayBtn* control_ = nullptr;  // the host's
  std::unique_ptr<Texture> texture_;
  std::function<void()> on_needs_frame_;
  std::int32_t texture_width_ = 0;  // device pixels; 0 before the first allocation
  std::int32_t texture_height_ = 0;
  std::int32_t last_x_ = 0;  // where the last move told to the host was
  std::int32_t last_y_ = 0;
  bool inside_ = false;     // the host heard moves and no leave since
  bool left_down_ = false;  // the host heard a left press and not yet its release
  bool running_ = false;    // inside ArrayBtn
};

// Lays the control out at the cursor of the current window, handles this frame's input and draws
// it. Hover, presses and releases of any button (double clicks with ssDouble), the capture of a
// left press (moves and the release reach the control wherever the pointer is) and the hand
// cursor follow the platform's rules; the keys go to the control while the item has ImGui's
// focus (a press gives it) and the control takes them (TabStop). Returns true when a button's
// status changed during the call. An error from a handler passes out with the host in order.
// A handler may not call ArrayBtn for the same state (std::logic_error), nor destroy the state.
bool ArrayBtn(const char* str_id, ArrayBtnState& state);

}  // namespace imgui
}  // namespace kiv
