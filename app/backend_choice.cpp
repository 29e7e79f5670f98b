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

bool ChooseKeyboard(const char* kiv_keyboard) {
  const std::string_view chosen = kiv_keyboard ? kiv_keyboard : "";
  if (chosen.empty() || chosen == "0") return false;
  if (chosen == "1") return true;
  throw std::invalid_argument("unknown KIV_KEYBOARD '" + std::string(chosen) +
                              "': use 1 or 0, or leave it unset");
}
