#pragma once
// The headless backend: a virtual screen with windows at their forms' Left/Top, a scripted input
// source, and a record of what reached the screen. Tests, screenshots and the replay tool use it.
// It puts three parts together and hands them the windows' requests:
//   VirtualScreen   the windows, their stacking and positions, the pointer, capture and focus;
//   InputScript     the entries that tests push and their resolution into input events (its
//                   header says how entries are routed and when they arrive);
//   ScreenRecorder  the frames presented and the presented copy of each window.
// Key entries without a form go to the focused window (the one shown last, or the last one that
// its form asked to focus).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/input_script.h"
#include "platform/backends/headless/screen_recorder.h"
#include "platform/backends/headless/virtual_screen.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/backend.h"
#include "platform/ui/form.h"

namespace kiv {

class HeadlessBackend : public Backend {
 public:
  // The screen's size is logical, like every position given to or reported by the backend.
  explicit HeadlessBackend(std::int32_t screen_width = 1280, std::int32_t screen_height = 1024);

  // Device pixels per logical pixel, 1 to 3 (else std::invalid_argument), for windows made from
  // now on: their images are `scale` times their logical size, and what is presented and every
  // screenshot is in device pixels. The script's pointer positions and the events stay logical.
  void SetScale(std::int32_t scale);
  std::int32_t Scale() const { return screen_.Scale(); }

  // The pixel order of the images of windows made from now on: TColor's own by default, or the
  // 0x00RRGGBB of X servers. What is presented, and every screenshot, is the same in either.
  void SetImageOrder(PixelOrder order) { image_order_ = order; }

  // Script: the pointer, in screen coordinates or in a form's client coordinates.
  void Move(std::int32_t x, std::int32_t y, TShiftState shift = 0);
  void Press(std::int32_t x, std::int32_t y, TMouseButton button = mbLeft, TShiftState shift = 0);
  void Release(std::int32_t x, std::int32_t y, TMouseButton button = mbLeft, TShiftState shift = 0);
  void Click(std::int32_t x, std::int32_t y, TMouseButton button = mbLeft);  // Press, Release
  void Move(TForm& form, std::int32_t x, std::int32_t y, TShiftState shift = 0);
  void Press(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button = mbLeft,
             TShiftState shift = 0);
  void Release(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button = mbLeft,
               TShiftState shift = 0);
  void Click(TForm& form, std::int32_t x, std::int32_t y, TMouseButton button = mbLeft);
  // Script: keys, to the focused window or to a given one. Key is KeyDown then KeyUp.
  void KeyDown(std::uint16_t key, TShiftState shift = 0);
  void KeyUp(std::uint16_t key, TShiftState shift = 0);
  void Key(std::uint16_t key, TShiftState shift = 0);
  void Key(TForm& form, std::uint16_t key, TShiftState shift = 0);
  // Script: the window system's own requests.
  void CloseWindow(TForm& form);  // the close box
  void Expose(TForm& form);
  // The user drags a window so that its client area's top-left is at (x, y) on the screen. The
  // pointer stays where it is: what lies under it changes without a move, as on a real screen.
  void MoveWindowTo(TForm& form, std::int32_t x, std::int32_t y);
  // The user minimises a window, and restores it.
  void Minimise(TForm& form);
  void Restore(TForm& form);
  void Quit();
  // Script: an event exactly as given, not routed (window, kind and client coordinates as set).
  void Push(const InputEvent& e);
  // Script: runs a function when the loop reaches this point of the script, after everything
  // before it has been handled, repainted and presented (screenshots, checks inside a dialog).
  void Action(std::function<void()> action);
  // While on, pushed entries arrive together with the entry before them.
  void SetBatching(bool on) { script_.SetBatching(on); }
  std::size_t Pending() const { return script_.Pending(); }

  // What reached the screen: one frame per Present call.
  using Frame = ScreenRecorder::Frame;
  const std::vector<Frame>& Frames() const { return recorder_.Frames(); }
  std::int64_t PresentCount() const { return recorder_.PresentCount(); }
  std::int64_t PresentedPixels() const { return recorder_.PresentedPixels(); }
  void ClearFrames() { recorder_.ClearFrames(); }

  // The pointer and the windows.
  TCursor Cursor() const { return screen_.Cursor(); }
  std::int32_t CursorChanges() const { return screen_.CursorChanges(); }
  bool MouseCaptured() const { return screen_.Captured() != nullptr; }
  TForm* CaptureWindow() const;
  TForm* FocusedWindow() const;
  TPoint PointerPos() const { return screen_.Pointer(); }
  std::vector<TForm*> Windows() const;    // the shown windows, bottom to top
  bool IsShown(const TForm& form) const;  // shown and not minimised
  // The window that the form's window was told to stay above (the window system's owner).
  TForm* OwnerOf(const TForm& form) const;
  std::int32_t MoveWindowCalls() const { return screen_.MoveCalls(); }

  // Screenshots, in device pixels: what was presented of one window, or the whole screen with the
  // windows in showing order over a grey background.
  Bitmap WindowImage(const TForm& form) const;
  Bitmap ScreenImage() const;
  void SaveWindow(const TForm& form, const std::string& path) const;
  void SaveScreen(const std::string& path) const;

  // Backend.
  std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                             std::int32_t height) override;
  bool QueryPointer(TPoint& screen, NativeWindow*& window) override;
  // The script is all the input: the loop's other sources are not served.
  WaitResult Wait(InputEvent& e, const LoopSources& sources) override;
  bool PollEvent(InputEvent& e) override;
  TRect ScreenRect() const override { return screen_.Rect(); }

  static constexpr TColor kBackground = ScreenRecorder::kBackground;

 private:
  class Window;
  friend class Window;

  // The windows' requests, handed to the parts.
  void Showing(Window& w, const NativeWindow::Showing& showing);
  void Hiding(Window& w);
  void Forget(Window& w);  // destroyed: no event or entry may reach it
  void Capture(bool on);

  PixelOrder image_order_ = PixelOrder::Bgr;
  VirtualScreen screen_;
  InputScript script_{screen_};
  ScreenRecorder recorder_;
};

}  // namespace kiv
