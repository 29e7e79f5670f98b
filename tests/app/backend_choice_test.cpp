// The program's choice of window system, from KIV_BACKEND and DISPLAY.

#include "app/backend_choice.h"

#include <gtest/gtest.h>

namespace {

// One environment as the chooser sees it: nullptr is an unset variable, kept apart from one set to
// the empty string.
struct Case {
  const char* kiv_backend;
  const char* display;
  BackendKind expected;
};

// A non-empty KIV_BACKEND decides alone; otherwise a non-empty DISPLAY picks X11, and an unset or
// empty one picks SDL.
TEST(BackendChoice, FollowsKivBackendElseTheDisplay) {
  const Case cases[] = {
      {nullptr, ":0", BackendKind::X11},     // an X display: the native backend
      {nullptr, nullptr, BackendKind::Sdl},  // none: SDL2 finds Wayland or says what is missing
      {nullptr, "", BackendKind::Sdl},       // set but empty names no display
      {"", ":0", BackendKind::X11},          // an empty choice is no choice
      {"sdl", ":0", BackendKind::Sdl},
      {"x11", nullptr, BackendKind::X11},  // forced: the backend itself says there is no display
  };
  // The message shows both variables, unset apart from empty, so a failing row can be told from
  // the others.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseBackend(c.kiv_backend, c.display), c.expected)
        << "KIV_BACKEND=" << (c.kiv_backend ? c.kiv_backend : "(unset)")
        << " DISPLAY=" << (c.display ? c.display : "(unset)");
}

// Names match exactly: a capitalised, different, suffixed or blank-led spelling is each refused
// with invalid_argument whose message holds the name in single quotes.
TEST(BackendChoice, AnUnknownNameIsAnErrorThatNamesIt) {
  for (const char* name : {"X11", "wayland", "sdl2", " x11"}) {
    try {
      ChooseBackend(name, ":0");
      // Reached only when the call returned instead of throwing.
      ADD_FAILURE() << "KIV_BACKEND=" << name << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + name + "'"), std::string::npos)
          << e.what();
    }
  }
}

// 0 means no choice, left to the screen; unset and empty both give it.
TEST(ScaleChoice, KivScaleNamesOneToThreeElseTheScreenDecides) {
  const struct {
    const char* kiv_scale;
    std::int32_t expected;
  } cases[] = {{nullptr, 0}, {"", 0}, {"1", 1}, {"2", 2}, {"3", 3}};
  for (const auto& c : cases)
    EXPECT_EQ(ChooseScale(c.kiv_scale), c.expected)
        << "KIV_SCALE=" << (c.kiv_scale ? c.kiv_scale : "(unset)");
}

// Zero, out of range, fractional, suffixed, blank-led, negative, spelled-out and two-digit values
// are each refused.
TEST(ScaleChoice, AnyOtherValueIsAnErrorThatNamesIt) {
  for (const char* value : {"0", "4", "1.5", "2x", " 2", "-1", "two", "22"}) {
    try {
      ChooseScale(value);
      ADD_FAILURE() << "KIV_SCALE=" << value << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + value + "'"), std::string::npos)
          << e.what();
    }
  }
}

// The variable turns shared memory off, so true here means it stays on.
TEST(SharedMemoryChoice, OneTurnsItOffZeroOrNothingLeavesItOn) {
  const struct {
    const char* kiv_x11_no_shm;
    bool expected;
  } cases[] = {{nullptr, true}, {"", true}, {"0", true}, {"1", false}};
  for (const auto& c : cases)
    EXPECT_EQ(ChooseSharedMemory(c.kiv_x11_no_shm), c.expected)
        << "KIV_X11_NO_SHM=" << (c.kiv_x11_no_shm ? c.kiv_x11_no_shm : "(unset)");
}

// Only the exact strings "0" and "1" are accepted; blanks, words and leading zeros are refused.
TEST(SharedMemoryChoice, AnyOtherValueIsAnErrorThatNamesIt) {
  for (const char* value : {"no", "yes", " ", "2", "01", "true", "1 "}) {
    try {
      ChooseSharedMemory(value);
      ADD_FAILURE() << "KIV_X11_NO_SHM='" << value << "' was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + value + "'"), std::string::npos)
          << e.what();
    }
  }
}

// ShownValue quotes the value and writes control bytes, DEL, non-ASCII bytes, the quote and the
// backslash as \xHH in upper case, keeping spaces; past 40 bytes it keeps the first 40 and adds
// the total length.
TEST(ShownValue, QuotedEscapedAndShort) {
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"wayland", "'wayland'"},
      {"", "''"},
      {"2\x1b[2J", "'2\\x1B[2J'"},                       // no escape sequence reaches the terminal
      {"a\nb\tc\x7f", "'a\\x0Ab\\x09c\\x7F'"},           // nor a line break or control
      {"\xc3\xa9t\xc3\xa9", "'\\xC3\\xA9t\\xC3\\xA9'"},  // non-ASCII bytes, as bytes
      {"it's \\", "'it\\x27s \\x5C'"},                   // the quote and the escape itself
      {std::string(40, 'x'), "'" + std::string(40, 'x') + "'"},
      {std::string(41, 'x'), "'" + std::string(40, 'x') + "'... (41 bytes)"},
      {std::string(100000, '\x1b'), "'" +
                                        [] {
                                          // Forty escapes: the limit counts the value's bytes, not
                                          // the shown characters, so the quoted part is 160
                                          // characters long.
                                          std::string s;
                                          for (int i = 0; i < 40; ++i) s += "\\x1B";
                                          return s;
                                        }() +
                                        "'... (100000 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownValue(c.value), c.shown);
}

// The errors of the choosers show their value through the same shortening and escaping.
TEST(ShownValue, ErrorsShowTheValueThatWay) {
  const std::string huge(100000, 'x');
  try {
    ChooseBackend(huge.c_str(), ":0");
    ADD_FAILURE() << "a 100000-byte KIV_BACKEND was taken";
  } catch (const std::invalid_argument& e) {
    // A raw copy would make the message over 100000 bytes long.
    EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
  }
  try {
    ChooseScale("2\x1b[2J");
    ADD_FAILURE() << "KIV_SCALE with an escape sequence was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find('\x1b'), std::string::npos) << e.what();
  }
}

}  // namespace

// Off unless set to exactly "1".
TEST(KeyboardChoice, KivKeyboardIsOneOrZeroElseOff) {
  const struct {
    const char* kiv_keyboard;
    bool expected;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}};
  for (const auto& c : cases)
    EXPECT_EQ(ChooseKeyboard(c.kiv_keyboard), c.expected)
        << "KIV_KEYBOARD=" << (c.kiv_keyboard ? c.kiv_keyboard : "(unset)");
}

// The same strict rule as KIV_X11_NO_SHM: anything but the exact "0" or "1" is refused.
TEST(KeyboardChoice, AnyOtherValueIsAnErrorThatNamesIt) {
  for (const char* value : {"2", "yes", "on", "true", " 1", "1 ", "01", "-1", "10"}) {
    try {
      ChooseKeyboard(value);
      ADD_FAILURE() << "KIV_KEYBOARD=" << value << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + value + "'"), std::string::npos)
          << e.what();
    }
  }
}
