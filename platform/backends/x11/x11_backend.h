#pragma once
// The native X11 backend: one X window per form, placed with its client area's top-left at the
// position the form asks for, of a fixed size, titled and with the program's icon. Each window
// presents from one image in memory shared with the server (MIT-SHM), or from a plain XImage
// where the server cannot share it. Xlib stays out of this header so that users need not see
// its include path.
//
// On a dense screen the windows are Scale() times their forms' size: the images, the windows'
// sizes and positions are in device pixels, while everything the platform hears (pointer
// positions, the screen, where a window was moved to) is in logical pixels, device / Scale().

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/x11/x11_error.h"
#include "platform/ui/backend.h"
#include "platform/ui/window_stack.h"

namespace kiv {

struct PollLists;

class X11Display;
class X11Input;
class X11Window;

class X11Backend : public Backend {
 public:
  // Opens the display named by DISPLAY. Throws EX11Backend when there is none. The device scale
  // is `scale` (1 to 3), or with 0 the one that the server's Xft.dpi resource gives.
  explicit X11Backend(std::int32_t scale = 0);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                             std::int32_t height) override;
  bool QueryPointer(TPoint& screen, NativeWindow*& window) override;
  bool PollEvent(InputEvent& e) override;
  // Waits on the connection and the loop's other sources together.
  WaitResult Wait(InputEvent& e, const LoopSources& sources) override;
  TRect ScreenRect() const override;
  TRect WorkArea() const override;
  void FitMainWindow(std::int32_t width, std::int32_t height) override;
  // Keeps the drawings that the windows may carry: the one for each scale up to this one (the
  // scale may yet be lowered to fit the main window) and the smallest.
  void SetIcon(const kiv::WindowIcon& icon) override;
  const kiv::WindowIcon& Icon() const { return icon_; }

  std::int32_t Scale() const { return scale_; }

  // For tests: from now on, each frame put from a shared image is checked when its completion
  // comes, and counted as torn when its pixels changed in the meantime (drawn into while the
  // server could still be reading them). TornFrames waits for the puts in flight first.
  void AuditPuts();
  std::int32_t TornFrames();

  // The windows raise themselves in it when they are shown or raised, and leave it when hidden.
  kiv::WindowStack<X11Window>& Stack() { return stack_; }
  // Windows get their cursors when the loop first waits, after the first frame: making the
  // first cursor loads the cursor library (or a theme) and asks the server several questions,
  // none of which the first frame needs. Until then a window shows its parent's cursor, and
  // keeps the shape last asked for. Once the loop has waited, a window gets its cursor at once.
  bool Waited() const { return waited_; }
  void CursorAfterFirstFrame(X11Window& w);
  void NoCursorAfterFirstFrame(X11Window& w);
  // Sends the requests made so far and reads what has come in, as a look for events does: the
  // loop's next look then finds nothing new unless something came since.
  void FlushAndRead();

  // For tests: how many times the connection was read (through Xlib), and polled without
  // waiting to learn whether a read would find anything.
  std::int64_t Reads() const { return reads_; }
  // A window going away: events found no longer lead to it.
  void Forget(const X11Window& w) {
    if (seen_ == &w) seen_ = nullptr, seen_window_ = 0;
  }
  std::int64_t Polls() const { return polls_; }

 private:
  // Takes the next event off Xlib's queue and turns it into `e`; false when it means nothing to
  // the platform.
  bool Next(InputEvent& e);
  // PollEvent's look; `readable`: the wait has just found the connection readable.
  bool Look(InputEvent& e, bool readable);
  // Flushes the requests and takes in what the connection holds.
  void Read();
  std::unique_ptr<X11Display> x_;
  std::unique_ptr<X11Input> input_;
  std::int32_t scale_;
  bool named_scale_;           // the program chose the scale: FitMainWindow keeps it
  bool windows_made_ = false;  // the scale is the windows' from the first one on
  // The atoms _NET_CURRENT_DESKTOP and _NET_WORKAREA.
  unsigned long net_current_desktop_ = 0, net_workarea_ = 0;
  // Whether the connection has been read, and the serial of the next request then: while it is
  // unchanged and Xlib's queue is empty, anything new can only be on the socket.
  bool drained_ = false;
  unsigned long drained_at_ = 0;
  std::int64_t reads_ = 0, polls_ = 0;
  // The window of the last event and its X11Window: the events of a move come to one window,
  // found so without Xlib's context table and its lock.
  unsigned long seen_window_ = 0;  // an XID
  X11Window* seen_ = nullptr;
  kiv::WindowStack<X11Window> stack_;
  // The windows waiting for their first cursor, until the loop first waits.
  std::vector<X11Window*> without_cursor_;
  bool waited_ = false;
  kiv::WindowIcon icon_;
  // The wait's lists (loop_source.h), kept from one wait to the next.
  std::unique_ptr<PollLists> poll_lists_;
};

}  // namespace kiv
