#pragma once
// NativeWindow: a form's window in the window system, made by the backend and owned by the form.
// Its image is the form's backing store: the controls draw straight into it, and presenting puts
// areas of it on the screen. The form tells the window what the program changed; what the window
// system changes by itself comes back as input events that carry the window.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/types.h"
#include "platform/ui/input.h"

namespace kiv {

class TForm;

class NativeWindow {
 public:
  explicit NativeWindow(TForm& form) : form_(form) {}
  virtual ~NativeWindow() = default;  // the window system's window goes with it
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // The form whose window this is: the event loop hands the window's events to it.
  TForm& Form() const { return form_; }

  // The client area's pixels, the same object for the window's life. SetSize gives it a new size,
  // with undefined contents.
  virtual Bitmap& Image() = 0;
  // Called before the image's pixels are written: a window whose image the window system may
  // still be reading from an earlier present waits here until it is done.
  virtual void WillDraw() {}
  virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
  // Device pixels per logical pixel of this window: its image is Scale() times the size it
  // was made with.
  virtual std::int32_t Scale() const { return 1; }

  struct Showing {
    TPoint at;  // the client area's top-left on the screen
    std::string_view title;
    NativeWindow* owner = nullptr;  // a window this one stays above (a modal showing's owner)
  };
  virtual void Show(const Showing& showing) = 0;
  virtual void Hide() = 0;
  virtual void Move(TPoint at) = 0;  // the program moved the shown window
  virtual void SetTitle(std::string_view title) = 0;
  // Puts these areas of the image on the screen, all of them in one update.
  virtual void Present(const std::vector<TRect>& areas) = 0;
  virtual void Focus() = 0;  // gives the window the keyboard focus and raises it
  // The pointer over this window: crArrow or crHandPoint.
  virtual void SetCursor(TCursor cursor) = 0;
  // Asked for while the window handles a left press, and released before the matching release
  // is handled (or when the window is disabled or hidden).
  virtual void Capture(bool on) = 0;

 private:
  TForm& form_;
};

}  // namespace kiv
