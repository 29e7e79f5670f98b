/*
 * Reads the environment choices of window system, device scale, shared memory and keyboard access,
 * each from a value that is null when unset, where an empty value counts as unset. Each Choose
 * function takes only exact spellings and throws std::invalid_argument for anything else, quoting
 * the refused value through ShownValue so the message stays short and printable.
 */
#include "app/backend_choice.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ui/device_scale.h"

using namespace kiv;

// Bytes that are printable ASCII pass as they are, and everything else becomes \xNN. For example,
// "a", tab, "b" gives 'a\x09b', and a 50-byte value shows its first 40 bytes, then "... (50
// bytes)".
std::string ShownValue(std::string_view value) {
  constexpr std::size_t Shown = 40;
  std::string shown = "'";
  for (std::size_t i = 0; i < value.size() && i < Shown; ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
      shown += char(c);
      continue;
    }
    // Four characters for "\xNN" plus the terminating nul.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
    shown += escaped;
  }
  shown += '\'';
  if (value.size() > Shown) shown += "... (" + std::to_string(value.size()) + " bytes)";
  return shown;
}

BackendKind ChooseBackend(const char* kiv_backend, const char* display) {
  const std::string_view chosen = kiv_backend ? kiv_backend : "";
  if (chosen == "x11") return BackendKind::X11;
  if (chosen == "sdl") return BackendKind::Sdl;
  if (!chosen.empty())
    throw std::invalid_argument("unknown KIV_BACKEND " + ShownValue(chosen) +
                                ": use x11 or sdl, or leave it unset");
  // Without KIV_BACKEND, a non-empty DISPLAY picks X11, and an unset or empty DISPLAY picks SDL.
  return display && *display ? BackendKind::X11 : BackendKind::Sdl;
}

std::int32_t ChooseScale(const char* kiv_scale) {
  const std::string_view chosen = kiv_scale ? kiv_scale : "";
  if (chosen.empty()) return 0;
  // Only one digit from 1 to MaxScale passes, so "0", "4" or "02" are refused. The digit becomes
  // its number, "2" giving 2.
  if (chosen.size() == 1 && chosen[0] >= '1' && chosen[0] <= '0' + MaxScale) return chosen[0] - '0';
  throw std::invalid_argument("unknown KIV_SCALE " + ShownValue(chosen) +
                              ": use 1, 2 or 3, or leave it unset");
}

bool ChooseSharedMemory(const char* kiv_x11_no_shm) {
  const std::string_view chosen = kiv_x11_no_shm ? kiv_x11_no_shm : "";
  // True means sharing memory is allowed, so the variable's "no" reads inverted here.
  if (chosen.empty() || chosen == "0") return true;
  if (chosen == "1") return false;
  throw std::invalid_argument("unknown KIV_X11_NO_SHM " + ShownValue(chosen) +
                              ": use 1 (no shared memory) or 0, or leave it unset");
}

bool ChooseKeyboard(const char* kiv_keyboard) {
  const std::string_view chosen = kiv_keyboard ? kiv_keyboard : "";
  if (chosen.empty() || chosen == "0") return false;
  if (chosen == "1") return true;
  throw std::invalid_argument("unknown KIV_KEYBOARD " + ShownValue(chosen) +
                              ": use 1 or 0, or leave it unset");
}
