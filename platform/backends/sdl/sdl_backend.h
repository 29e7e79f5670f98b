#pragma once
// The SDL2 backend: one window per form, placed with its client area's top-left at the form's
// Left/Top, not resizable, titled by its Caption. The controls draw into the window surface
// itself, without OpenGL. SDL stays out of this header so that users need not see its include path.
// BorderIcons are not shown: SDL2 can only make a window resizable or not, which leaves the
// window manager's boxes as they are.
// On a dense screen the windows are Scale() times their forms' size, and what the platform hears
// (pointer positions, the screen, where a window was moved to) is divided back to logical pixels.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/backends/sdl/sdl_input.h"
#include "platform/backends/sdl/sdl_x11_errors.h"
#include "platform/ui/backend.h"
#include "platform/ui/window_stack.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace kiv {

struct PollLists;

// Thrown when the backend cannot start, with a message fit to show the user.
class ESdlBackend : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlBackend : public Backend {
 public:
  // Starts SDL's video. Throws ESdlBackend when no display is reachable. The device scale is
  // `scale` (1 to 3), or with 0 the one that the density SDL reports of the first display gives.
  explicit SdlBackend(std::int32_t scale = 0);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  std::unique_ptr<NativeWindow> CreateWindow(TForm& form, std::int32_t width,
                                             std::int32_t height) override;
  bool QueryPointer(TPoint& screen, NativeWindow*& window) override;

  bool PollEvent(InputEvent& e) override;
  // On X11, waits on the X connection and the sources together, then pumps SDL.
  WaitResult Wait(InputEvent& e, const LoopSources& sources) override;

  TRect ScreenRect() const override;
  TRect WorkArea() const override;
  void FitMainWindow(std::int32_t width, std::int32_t height) override;
  void SetIcon(const kiv::WindowIcon& icon) override;

  std::int32_t Scale() const { return scale_; }

 private:
  class Window;
  friend class Window;

  static Window* WindowOf(std::uint32_t window_id);
  SDL_Window* NewSdlWindow(std::int32_t width, std::int32_t height);
  // Translates an SDL event into `e` after doing what the backend itself does for it; false when
  // the platform need not see it.
  bool Received(const SDL_Event& sdl, InputEvent& e);
  // SDL's own wait, where there is no connection to wait on with the sources (or no sources);
  // false when SDL's wait failed.
  bool WaitSdl(InputEvent& e);
  void SetCursor(TCursor cursor);

  std::vector<SDL_Rect> rects_;  // one frame's rectangles, kept: presenting allocates nothing

  kiv::WindowStack<Window> stack_;  // the shown windows
  std::vector<Window*> windows_;    // all of them, shown or not
  kiv::WindowIcon icon_;
  SDL_Surface* icon_surface_ = nullptr;  // the drawing for the scale, null for none
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  SDL_Cursor* shown_cursor_ = nullptr;
  int connection_ = -1;  // the X connection's descriptor, known from the first window
  // The wait's lists (loop_source.h), kept from one wait to the next.
  std::unique_ptr<PollLists> poll_lists_;
  std::int32_t scale_ = 1;
  bool named_scale_ = false;   // the program chose the scale: FitMainWindow keeps it
  bool windows_made_ = false;  // the scale is the windows' from the first one on
  SdlInput input_;
  // In place before SDL_Init and after SDL_Quit, which is where a late wakeup's error comes in.
  X11WakeupErrors x11_errors_;
};

}  // namespace kiv
