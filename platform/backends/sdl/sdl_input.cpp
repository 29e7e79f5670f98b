/*
 * SdlInput turns SDL events into the platform's InputEvent. Translate sends each event by type to
 * the window, mouse or key translator; each one fills `e` and returns false when the event is not
 * one the platform knows, or when lookup_ finds no window for its ID. held_ is the set of pointer
 * buttons held down, updated by motions and button presses. It is joined with the keyboard
 * modifiers in every mouse and key event's shift, so a key event carries the buttons as of the
 * last mouse event.
 */
#include "platform/backends/sdl/sdl_input.h"

#include <SDL.h>

namespace kiv {

namespace {

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and right key, so either side sets the
// flag; other modifiers such as GUI are left out.
TShiftState ModifiersOf(std::uint16_t mod) {
  TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mod & KMOD_ALT) s |= ssAlt;
  return s;
}

TShiftState HeldOf(std::uint32_t mask) {
  TShiftState s = 0;
  if (mask & SDL_BUTTON_LMASK) s |= ssLeft;
  if (mask & SDL_BUTTON_RMASK) s |= ssRight;
  if (mask & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

// The buttons the platform knows; X1 and X2 are not among them.
bool ButtonOf(std::uint8_t sdl_button, TMouseButton& button, TShiftState& bit) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      button = mbLeft;
      bit = ssLeft;
      return true;
    case SDL_BUTTON_RIGHT:
      button = mbRight;
      bit = ssRight;
      return true;
    case SDL_BUTTON_MIDDLE:
      button = mbMiddle;
      bit = ssMiddle;
      return true;
    default: return false;
  }
}

// Keys not listed here leave `key` as it was, so callers must clear it first; keypad Enter is
// reported as Return.
bool VirtualKeyOf(SDL_Keycode sym, std::uint16_t& key) {
  switch (sym) {
    case SDLK_TAB: key = Key::Tab; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_F4: key = Key::F4; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_HOME: key = Key::Home; return true;
    case SDLK_END: key = Key::End; return true;
    default: return false;
  }
}

// The X keysym of an SDL key, as assistive technologies name keys; 0 for one without a known
// name. SDL names printable keys by their character, as X does, and the control characters by
// theirs, whose keysyms are 0xFF00 above them.
std::uint32_t KeysymOf(SDL_Keycode sym, std::uint16_t mod) {
  // Upper case when exactly one of Shift and Caps Lock is on. For example, 'c' (0x63) with Shift
  // gives 0x63 - 0x61 + 0x41 = 0x43, 'C', but with Shift and Caps Lock together it stays 'c'.
  if (sym >= 'a' && sym <= 'z' && ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0))
    return std::uint32_t(sym - 'a' + 'A');
  if (sym >= 0x20 && sym < 0x7F) return std::uint32_t(sym);
  // For example, SDLK_BACKSPACE is '\b' (0x08), which gives keysym 0xFF08.
  if (sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_RETURN || sym == SDLK_ESCAPE)
    return 0xFF00u | std::uint32_t(sym);
  if (sym == SDLK_DELETE) return 0xFFFF;
  // SDL's F1 to F12 are consecutive, as the keysyms are, so F3 gives 0xFFBE + 2 = 0xFFC0.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 0xFFBEu + std::uint32_t(sym - SDLK_F1);
  static constexpr struct {
    SDL_Keycode sdl;
    std::uint32_t x;
  } kNamed[] = {
      {SDLK_HOME, 0xFF50},     {SDLK_LEFT, 0xFF51},   {SDLK_UP, 0xFF52},
      {SDLK_RIGHT, 0xFF53},    {SDLK_DOWN, 0xFF54},   {SDLK_PAGEUP, 0xFF55},
      {SDLK_PAGEDOWN, 0xFF56}, {SDLK_END, 0xFF57},    {SDLK_INSERT, 0xFF63},
      {SDLK_KP_ENTER, 0xFF8D}, {SDLK_LSHIFT, 0xFFE1}, {SDLK_RSHIFT, 0xFFE2},
      {SDLK_LCTRL, 0xFFE3},    {SDLK_RCTRL, 0xFFE4},  {SDLK_CAPSLOCK, 0xFFE5},
      {SDLK_LALT, 0xFFE9},     {SDLK_RALT, 0xFFEA},   {SDLK_LGUI, 0xFFEB},
      {SDLK_RGUI, 0xFFEC},     {SDLK_MENU, 0xFF67},
  };
  for (const auto& n : kNamed)
    if (n.sdl == sym) return n.x;
  return 0;
}

}  // namespace

// Clearing `e` first leaves every field a translator does not set at zero, including the text.
bool SdlInput::Translate(const SDL_Event& sdl, InputEvent& e) {
  e = {};
  switch (sdl.type) {
    case SDL_QUIT: e.kind = InputEvent::Quit; return true;
    case SDL_WINDOWEVENT: return TranslateWindowEvent(sdl, e);
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateMouse(sdl, e);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(sdl, e);
    default: return false;
  }
}

// Hidden and minimized both become Hidden, and shown and restored both become Shown. A move
// carries the position exactly as SDL reports it.
bool SdlInput::TranslateWindowEvent(const SDL_Event& sdl, InputEvent& e) {
  switch (sdl.window.event) {
    case SDL_WINDOWEVENT_LEAVE: e.kind = InputEvent::PointerLeft; break;
    case SDL_WINDOWEVENT_EXPOSED: e.kind = InputEvent::Exposed; break;
    case SDL_WINDOWEVENT_CLOSE: e.kind = InputEvent::Close; break;
    case SDL_WINDOWEVENT_MOVED:
      e.kind = InputEvent::Moved;
      e.x = sdl.window.data1;
      e.y = sdl.window.data2;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = InputEvent::FocusGained; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = InputEvent::FocusLost; break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: e.kind = InputEvent::Hidden; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: e.kind = InputEvent::Shown; break;
    default: return false;
  }
  // An event for a window that lookup_ does not know is dropped.
  e.window = lookup_(sdl.window.windowID);
  return e.window != nullptr;
}

bool SdlInput::TranslateMouse(const SDL_Event& sdl, InputEvent& e) {
  if (sdl.type == SDL_MOUSEMOTION) {
    // The motion's own button mask replaces held_, so a press or release that was never seen is
    // corrected on the next move.
    held_ = HeldOf(sdl.motion.state);
    e.kind = InputEvent::MouseMove;
    e.window = lookup_(sdl.motion.windowID);
    e.x = sdl.motion.x;
    e.y = sdl.motion.y;
    // The keyboard modifiers come from SDL's current state, because a mouse event carries none.
    e.shift = TShiftState(held_ | ModifiersOf(std::uint16_t(SDL_GetModState())));
    return e.window != nullptr;
  }
  const SDL_MouseButtonEvent& b = sdl.button;
  TShiftState bit = 0;
  // Buttons other than left, right and middle are dropped before held_ changes.
  if (!ButtonOf(b.button, e.button, bit)) return false;
  const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
  // For example, with left held (ssLeft), pressing right gives ssLeft|ssRight; releasing left then
  // leaves ssRight.
  held_ = TShiftState(down ? held_ | bit : held_ & ~bit);
  e.kind = down ? InputEvent::MouseDown : InputEvent::MouseUp;
  e.window = lookup_(b.windowID);
  e.x = b.x;
  e.y = b.y;
  e.shift = TShiftState(held_ | ModifiersOf(std::uint16_t(SDL_GetModState())));
  // Only a count of exactly 2 marks a double click; a third quick click reports 3 and is not
  // marked.
  if (down && b.clicks == 2) e.shift |= ssDouble;
  return e.window != nullptr;
}

bool SdlInput::TranslateKey(const SDL_Event& sdl, InputEvent& e) {
  // Every key goes on, for assistive technologies hear them all; the windows act only on those
  // with a virtual key. SDL tells no hardware code that X would know; the text is the keysym's
  // when it is a printable character.
  e.key = 0;
  // The result is ignored: a key without a virtual key keeps 0 and is still passed on.
  VirtualKeyOf(sdl.key.keysym.sym, e.key);
  e.keysym = KeysymOf(sdl.key.keysym.sym, sdl.key.keysym.mod);
  e.keycode = 0;
  e.time = sdl.key.timestamp;
  if (e.keysym >= 0x20 && e.keysym < 0x7F) e.text[0] = char(e.keysym);
  e.kind = sdl.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
  e.window = lookup_(sdl.key.windowID);
  // Here the modifiers come from the key event itself, not from SDL's current state.
  e.shift = TShiftState(held_ | ModifiersOf(sdl.key.keysym.mod));
  return e.window != nullptr;
}

}  // namespace kiv
