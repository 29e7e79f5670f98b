#include "app/backend_choice.h"

#include <string>
#include <string_view>

#include "platform/ui/device_scale.h"

BackendKind ChooseBackend(const char* kiv_backend, const char* display) {
  const std::string_view chosen = kiv_backend ? kiv_backend : "";
  if (chosen == "x11") return BackendKind::X11;
  if (chosen == "sdl") return BackendKind::Sdl;
  if (!chosen.empty())
    throw std::invalid_argument("unknown KIV_BACKEND '" + std::string(chosen) +
                                "': use x11 or sdl, or leave it unset");
  return display && *display ? BackendKind::X11 : BackendKind::Sdl;
}

std::int32_t ChooseScale(const char* kiv_scale) {
  const std::string_view chosen = kiv_scale ? kiv_scale : "";
  if (chosen.empty()) return 0;
  if (chosen.size() == 1 && chosen[0] >= '1' && chosen[0] <= '0' + MaxScale) return chosen[0] - '0';
  throw std::invalid_argument("unknown KIV_SCALE '" + std::string(chosen) +
                              "': use 1, 2 or 3, or leave it unset");
}

std::string Quoted(std::string_view value) {
  constexpr std::size_t kShown = 40;
  std::string quoted = "'";
  for (const char c : value.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    }
  }
  quoted += '\'';
  if (value.size() > kShown) quoted += "... (" + std::to_string(value.size()) + " bytes)";
  return quoted;
}

bool ChooseKeyboard(const char* kiv_keyboard) {
  const std::string_view chosen = kiv_keyboard ? kiv_keyboard : "";
  if (chosen.empty() || chosen == "0") return false;
  if (chosen == "1") return true;
  throw std::invalid_argument("unknown KIV_KEYBOARD " + Quoted(chosen) +
                              ": use 1 or 0, or leave it unset");
}
