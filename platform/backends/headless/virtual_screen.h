#pragma once
// The headless backend's virtual screen: the shown windows in their stacking order, where each
// one is and whether it is minimised, the pointer with its held buttons, the capture, the
// keyboard focus and the pointer's shape. It only keeps state: what reaches a program as events
// is the input script's business, and what reaches the screen's pixels the recorder's.

#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_stack.h"

namespace kiv {

class VirtualScreen {
 public:
  // A window that this screen can show. Its image is the form's backing store, `scale` device
  // pixels for each logical one; how it is shown (the requests of NativeWindow) is left to the
  // backend, which tells the screen.
  class Window : public NativeWindow {
   public:
    Window(TForm& form, std::int32_t width, std::int32_t height, PixelOrder order,
           std::int32_t scale = 1)
        : NativeWindow(form),
          image_(width * scale, height * scale, clBlack, order),
          scale_(scale) {}
    Bitmap& Image() override { return image_; }
    void SetSize(std::int32_t width, std::int32_t height) override {
      image_.Resize(width * scale_, height * scale_);
    }
    std::int32_t Scale() const override { return scale_; }

    TPoint At() const { return at_; }  // the client area's top-left on the screen, logical
    TRect ScreenBounds() const;        // logical
    bool Shown() const { return shown_; }
    bool Minimised() const { return minimised_; }
    Window* Owner() const { return owner_; }

   private:
    friend class VirtualScreen;
    Bitmap image_;
    std::int32_t scale_;
    TPoint at_;  // where the window system has it, which the form learns from Moved
    Window* owner_ = nullptr;
    bool shown_ = false;
    bool minimised_ = false;
  };

  // Where the pointer went: the window that it is now given to (the capturing one, else the
  // topmost under it; may be null) and the one that it left on the way (null when none).
  struct Crossing {
    Window* left;
    Window* target;
  };

  // Positions, sizes and the pointer are logical; a screen of scale S shows S x S device pixels
  // for each (its windows' images and its picture).
  VirtualScreen(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  TRect Rect() const { return {0, 0, width_, height_}; }
  std::int32_t Scale() const { return scale_; }
  void SetScale(std::int32_t scale) { scale_ = scale; }

  // The form's window, shown or not (every window of a form on this screen is one of ours), and
  // the same while it is shown only.
  static Window* Of(const TForm& form);
  static Window* ShownOf(const TForm& form);
  // The window's position while shown, else the form's Left and Top.
  static TPoint PositionOf(const TForm& form);

  // The program's requests. Show and Hide say whether they changed anything.
  bool Show(Window& w, const NativeWindow::Showing& showing);
  bool Hide(Window& w);
  void Move(Window& w, TPoint at);
  void Focus(Window& w);
  void Forget(Window& w);  // destroyed: hidden, and no window stays above it any more
  void SetCursor(TCursor cursor);
  // A capture goes to the window that has the pointer. Its end returns the window that the
  // pointer was let go outside of, which has left it (null when none).
  Window* Capture(bool on);

  // The user's doing. The window system changes a window at once; Settle then returns the window
  // that the resting pointer has left by it (null when none). One that came under the pointer
  // hears nothing until the pointer moves.
  void Drag(Window& w, TPoint at);
  void Minimise(Window& w);
  void Restore(Window& w);
  Window* Settle();
  Crossing MovePointer(TPoint to);
  void SetButton(TMouseButton button, bool down);

  // What is there.
  Window* WindowAt(std::int32_t x, std::int32_t y) const;                 // topmost, not minimised
  const std::vector<Window*>& Stack() const { return stack_.Windows(); }  // shown, bottom to top
  TPoint Pointer() const { return pointer_; }
  TShiftState Buttons() const { return buttons_; }  // ssLeft, ssRight, ssMiddle while held
  Window* Captured() const { return capture_; }
  Window* Focused() const { return focused_; }
  TCursor Cursor() const { return cursor_; }
  std::int32_t CursorChanges() const { return cursor_changes_; }
  std::int32_t MoveCalls() const { return move_calls_; }

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t scale_ = 1;
  kiv::WindowStack<Window> stack_;  // the shown ones
  Window* focused_ = nullptr;
  Window* pointer_window_ = nullptr;  // the window that last had the pointer
  Window* capture_ = nullptr;
  TPoint pointer_;
  TShiftState buttons_ = 0;
  TCursor cursor_ = crArrow;
  std::int32_t cursor_changes_ = 0;
  std::int32_t move_calls_ = 0;
};

}  // namespace kiv
