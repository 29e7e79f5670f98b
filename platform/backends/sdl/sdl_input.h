#pragma once
// Turns SDL events into the platform's input events. Windows are known only by their SDL window
// id: an event for an id that names none of our windows (a destroyed window still has events
// queued) is dropped.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/ui/input.h"

union SDL_Event;

namespace kiv {

class SdlInput {
 public:
  using WindowLookup = std::function<NativeWindow*(std::uint32_t window_id)>;
  explicit SdlInput(WindowLookup lookup) : lookup_(std::move(lookup)) {}

  // False when the event means nothing to the platform.
  bool Translate(const SDL_Event& sdl, InputEvent& e);

 private:
  bool TranslateWindowEvent(const SDL_Event& sdl, InputEvent& e);
  bool TranslateMouse(const SDL_Event& sdl, InputEvent& e);
  bool TranslateKey(const SDL_Event& sdl, InputEvent& e);

  WindowLookup lookup_;
  // The mouse buttons held, as ssLeft, ssRight and ssMiddle bits, kept from the events themselves
  // so that a press reports its own button and a release no longer does.
  TShiftState held_ = 0;
};

}  // namespace kiv
