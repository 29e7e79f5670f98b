#pragma once
// One form's X window and its presentable image.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/native_window.h"

#include "platform/backends/x11/x11_display.h"
#include "platform/backends/x11/x11_image.h"

namespace kiv {

class X11Backend;

class X11Window : public NativeWindow {
 public:
  X11Window(TForm& form, X11Backend& backend, X11Display& x, std::int32_t width,
            std::int32_t height);
  ~X11Window() override;

  Bitmap& Image() override { return store_; }
  void WillDraw() override;
  std::int32_t Scale() const override { return scale_; }
  void SetSize(std::int32_t width, std::int32_t height) override;
  void Show(const Showing& s) override;
  void Hide() override;
  void Move(TPoint at) override;
  void SetTitle(std::string_view title) override;
  void Present(const std::vector<TRect>& areas) override;
  void Focus() override;
  void SetCursor(TCursor c) override;
  void Capture(bool on) override;
  // The shape last asked for (the arrow unless the platform asked for another), when the window
  // has none yet (X11Backend::CursorAfterFirstFrame).
  void SetFirstCursor();

  ::Window Handle() const { return window_; }
  bool Shown() const { return shown_; }
  TRect ScreenBounds() const;  // in logical pixels

  // What the window does itself with an event of the window system for it (an exposure is
  // presented again from the image), and what the platform hears of it. False when nothing.
  bool Received(XEvent& x, InputEvent& e);

 private:
  void Create();
  void Destroyed();
  void MakeImage(std::int32_t logical_width, std::int32_t logical_height);
  X11Image& PresentableImage();
  void SetSizeHints();
  void SetOwner(const NativeWindow* owner);
  TPoint RootPositionOf(const XConfigureEvent& c) const;

  X11Backend& backend_;
  X11Display& x_;
  const std::int32_t
      scale_;  // the backend's: the window and its image are this many times the size
  ::Window window_ = 0;
  GC gc_ = nullptr;
  Bitmap store_;
  std::unique_ptr<X11Image> image_;  // what the screen shows of the store; null until shown
  std::vector<TRect> clipped_;       // one frame's rectangles, kept: presenting allocates nothing

  bool shown_ = false;
  TPoint at_;  // the client area's top-left on the screen, as last known, in logical pixels
  ::Window parent_ = 0;             // the root, or a window manager's frame
  unsigned long shown_serial_ = 0;  // map and unmap events older than the last showing are stale
  unsigned long moved_serial_ = 0;  // configure events older than the last move are stale
  ::Cursor cursor_ = 0;
  TCursor shape_ = crArrow;  // what cursor_ shows, or will once the loop has waited
  bool grabbed_ = false;
};

}  // namespace kiv
