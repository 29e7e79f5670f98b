#pragma once
// The seam between the platform and a window system. The sdl backend shows real windows; the
// headless one keeps a virtual screen and a scripted input source. Both see the same forms.

#include <cstdint>
#include <vector>

#include "platform/graphics/types.h"
#include "platform/ui/control.h"

class TForm;
struct InputEvent;

class Backend {
 public:
  virtual ~Backend() = default;

  // Windows. A form's window exists while the form is shown; Present copies the listed areas of
  // the form's client bitmap to the screen, all of them in one update.
  virtual void ShowWindow(TForm& form) = 0;
  virtual void HideWindow(TForm& form) = 0;
  virtual void MoveWindow(TForm& form) = 0;  // Left or Top changed while shown
  virtual void WindowCaptionChanged(TForm& form) = 0;
  virtual void Present(TForm& form, const std::vector<TRect>& areas) = 0;
  virtual void FocusWindow(TForm& form) = 0;  // gives a window the keyboard focus
  // The window system learns of these changes only through the calls above; changes that it
  // makes itself (a window moved, focused, hidden or shown by the user) come back as input
  // events, which the form takes without calling the backend again.

  // The pointer.
  virtual void SetCursor(TCursor cursor) = 0;
  // Capture is asked for while a window handles a left press, for that window, and released
  // before the matching release is handled (or when the window is disabled or hidden).
  virtual void CaptureMouse(bool on) = 0;
  // Where the pointer is now, in screen coordinates, and the shown window of the program that it
  // is on, topmost first (null when it is on none of them). False when the backend cannot tell.
  // A window enabled, shown, moved or uncovered under a resting pointer gets no move from the
  // window system; the form asks here and tells its controls itself.
  virtual bool QueryPointer(TPoint& screen, TForm*& window) = 0;

  // Input. WaitEvent blocks until an event comes; false means no more will come (the end of a
  // headless script). PollEvent never blocks; false means none is waiting.
  virtual bool WaitEvent(InputEvent& e) = 0;
  virtual bool PollEvent(InputEvent& e) = 0;

  // The screen's size, for centring.
  virtual TRect ScreenRect() const = 0;
};
