#pragma once
// What a window system tells the platform: pointer buttons and shift states, key codes, cursor
// shapes and the input event itself. Backends, forms and controls share these; none of them needs
// the others' headers for it.

#include <cstdint>

#include "platform/graphics/types.h"

namespace kiv {

class NativeWindow;

enum TMouseButton : Byte { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum TShiftFlag : std::uint16_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = std::uint16_t;  // a set of TShiftFlag bits
// The shift bit that says a mouse button is held.
constexpr TShiftState ButtonShift(TMouseButton b) {
  return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHandPoint = -21;

// Virtual key codes.
namespace Key {
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t F4 = 0x73;
}  // namespace Key

// One input event from a backend, in the client coordinates of its window. The last kinds
// report what the window system did to a window by itself: Moved carries the new screen position
// of the client area in x and y; Hidden and Shown are an unmapping or minimising from outside and
// its end.
struct InputEvent {
  enum Kind : Byte {
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    PointerLeft,
    Close,
    Exposed,
    Quit,
    Moved,
    FocusGained,
    FocusLost,
    Hidden,
    Shown
  };
  Kind kind = MouseMove;
  NativeWindow* window = nullptr;  // null only for Quit
  std::int32_t x = 0;
  std::int32_t y = 0;
  TMouseButton button = mbLeft;
  TShiftState shift = 0;  // ssDouble on the second press of a double click
  std::uint16_t key = 0;  // KeyDown, KeyUp: 0 for a key that the windows do not act on
  // What the window system says of a key, for those who hear keys before the windows
  // (key_snooper.h): the X keysym as the modifiers make it (0 when unknown), the key's hardware
  // code (0 when unknown), the time in milliseconds and the text it types, in UTF-8.
  std::uint32_t keysym = 0;
  std::uint16_t keycode = 0;
  std::uint32_t time = 0;
  char text[8] = {};
};

}  // namespace kiv
