#pragma once
// The headless backend: a virtual screen, windows at their forms' Left/Top, a scripted input
// queue, and a record of what reached the screen. Tests, screenshots and the replay tool use it.
//
// Script entries are resolved when the loop takes them, not when they are pushed: a click
// scripted after a button that opens a dialog lands on the dialog if the dialog is there by then.
// Pointer entries carry screen coordinates, or coordinates in a form's client area (turned into
// screen coordinates with the form's position at that moment). The pointer goes to the topmost
// shown window under it, or to the capturing window while a left press is held; a move off a
// window first gives that window PointerLeft, and a press or release away from the pointer's
// position comes after a move there. Key entries without a form go to the focused window
// (the one shown last, or given the focus by FocusWindow).
//
// Each entry is a separate arrival: the loop repaints and presents between two entries, as it
// would between two real inputs. Entries pushed while batching is on arrive together with the
// entry before them (PollEvent hands them out without a turn of the loop in between).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/ui/backend.h"
#include "platform/ui/form.h"

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::int32_t screen_width = 1280, std::int32_t screen_height = 1024);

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
  void SetBatching(bool on) { batching_ = on; }
  std::size_t Pending() const { return script_.size() + ready_.size(); }

  // What reached the screen: one frame per Present call.
  struct Frame {
    TForm* form;
    std::vector<TRect> areas;
  };
  const std::vector<Frame>& Frames() const { return frames_; }
  std::int64_t PresentCount() const { return present_count_; }
  std::int64_t PresentedPixels() const { return presented_pixels_; }
  void ClearFrames();

  // The pointer and the windows.
  TCursor Cursor() const { return cursor_; }
  std::int32_t CursorChanges() const { return cursor_changes_; }
  bool MouseCaptured() const { return capture_ != nullptr; }
  TForm* CaptureWindow() const;
  TForm* FocusedWindow() const;
  TPoint PointerPos() const { return pointer_; }
  std::vector<TForm*> Windows() const;    // the shown windows, bottom to top
  bool IsShown(const TForm& form) const;  // shown and not minimised
  // The window that the form's window was told to stay above (the window system's owner).
  TForm* OwnerOf(const TForm& form) const;
  std::int32_t MoveWindowCalls() const { return move_window_calls_; }

  // Screenshots: what was presented of one window, or the whole screen with the windows in
  // showing order over a grey background.
  Bitmap WindowImage(const TForm& form) const;
  Bitmap ScreenImage() const;
  void SaveWindow(const TForm& form, const std::string& path) const;
  void SaveScreen(const std::string& path) const;

  // Backend.
  std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                             std::int32_t height) override;
  bool QueryPointer(TPoint& screen, NativeWindow*& window) override;
  bool WaitEvent(InputEvent& e) override;
  bool PollEvent(InputEvent& e) override;
  TRect ScreenRect() const override { return {0, 0, screen_width_, screen_height_}; }

  static constexpr TColor kBackground = 0x00808080;

 private:
  // Where an entry goes: pointer entries in screen or form coordinates, keys to the focused
  // window, anything else as it is.
  enum class Target : Byte { Screen, Form, Focused, Raw, Action, System };
  struct Entry {
    InputEvent event;
    TForm* form = nullptr;  // the window's form, for Form, Raw and System entries
    Target target = Target::Screen;
    bool joined = false;
    std::function<void()> action;  // Target::Action only
  };
  class Window;
  friend class Window;

  void Add(const InputEvent& e, Target target, TForm* form = nullptr);
  void Resolve(const Entry& entry);
  void ResolveSystem(const Entry& entry);
  void Queue(InputEvent::Kind kind, Window* w);
  Window* WindowAt(std::int32_t x, std::int32_t y) const;
  TPoint PositionOf(const TForm& form) const;  // the window's, else the form's Left and Top
  static Window* Of(const TForm& form);        // the form's window, shown or not
  Window* Find(const TForm& form) const;       // the form's window while shown
  TShiftState Held() const;
  // The window's side.
  void Showing(Window& w, const NativeWindow::Showing& showing);
  void Hiding(Window& w);
  void Forget(Window& w);  // destroyed: no event or entry may reach it
  void Record(Window& w, const std::vector<TRect>& areas);
  void SetCursor(TCursor cursor);
  void Capture(Window& w, bool on);

  std::int32_t screen_width_;
  std::int32_t screen_height_;
  PixelOrder image_order_ = PixelOrder::Bgr;
  std::deque<Entry> script_;
  std::deque<InputEvent> ready_;  // resolved, waiting to be taken
  bool batching_ = false;

  std::vector<Window*> windows_;  // the shown ones, bottom to top
  Window* focused_ = nullptr;
  Window* pointer_window_ = nullptr;  // the window that last had the pointer
  Window* capture_ = nullptr;
  TPoint pointer_;
  TShiftState buttons_ = 0;  // ssLeft, ssRight, ssMiddle while held
  TCursor cursor_ = crArrow;
  std::int32_t cursor_changes_ = 0;
  std::int32_t move_window_calls_ = 0;

  std::vector<Frame> frames_;
  std::int64_t present_count_ = 0;
  std::int64_t presented_pixels_ = 0;
};
