#pragma once
// The seam between the platform and a window system. A backend makes a native window for each
// form and turns the window system's input into input events that carry those windows; it keeps
// no list of forms. The sdl backend shows real windows; the headless one keeps a virtual screen
// and a scripted input source.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/types.h"
#include "platform/ui/input.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_icon.h"

namespace kiv {

class LoopSource;  // loop_source.h
class TForm;
using LoopSources = std::vector<LoopSource*>;

class Backend {
 public:
  virtual ~Backend() = default;

  // A hidden window for the form, with an image of the given client size. The backend outlives
  // every window it made.
  virtual std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                                     std::int32_t height) = 0;

  // Where the pointer is now, in screen coordinates, and the shown window of the program that it
  // is on, topmost first (null when it is on none of them). False when the backend cannot tell.
  // A window enabled, shown, moved or uncovered under a resting pointer gets no move from the
  // window system; the form asks here and tells its controls itself.
  virtual bool QueryPointer(TPoint& screen, NativeWindow*& window) = 0;

  // Input. PollEvent never blocks; false means none is waiting. No event carries a window that
  // was destroyed.
  virtual bool PollEvent(InputEvent& e) = 0;

  // The loop's wait, the only one, which also serves the loop's other sources (loop_source.h):
  // blocks until an event comes (wrEvent), or a source was ready and has dispatched, or the wait
  // was interrupted (wrWoken: the loop may have work queued), or no more input will come
  // (wrEnded: the end of a headless script). A backend on a connection descriptor waits with
  // WaitForInput on it and the sources together; the headless backend, whose script is all its
  // input, ignores them.
  enum WaitResult { wrEvent, wrWoken, wrEnded };
  virtual WaitResult Wait(InputEvent& e, const LoopSources& sources) = 0;

  // The screen's size.
  virtual TRect ScreenRect() const = 0;
  // The part of the screen that windows may take (the screen less a desktop's panels and docks),
  // where forms are centred and kept (placement.h). Asked whenever a form is shown or moved by
  // the program, so it may change while the program runs.
  virtual TRect WorkArea() const { return ScreenRect(); }

  // Told once, before the first window is made, the client size of the program's main window:
  // a backend that took its scale from the screen's density lowers it until that window fits its
  // work area (device_scale.h). A scale that the program named stays as it is.
  virtual void FitMainWindow(std::int32_t width, std::int32_t height) {
    (void)width;
    (void)height;
  }

  // The icon that the program gives its windows, for the windows made from now on; empty for
  // none. A backend that shows no icons ignores it.
  virtual void SetIcon(const kiv::WindowIcon& icon) { (void)icon; }
};

}  // namespace kiv
