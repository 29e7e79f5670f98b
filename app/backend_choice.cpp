#include "app/backend_choice.h"

#include <string>
#include <string_view>

BackendKind ChooseBackend(const char* kiv_backend, const char* display) {
  const std::string_view chosen = kiv_backend ? kiv_backend : "";
  if (chosen == "x11") return BackendKind::X11;
  if (chosen == "sdl") return BackendKind::Sdl;
  if (!chosen.empty())
    throw std::invalid_argument("unknown KIV_BACKEND '" + std::string(chosen) +
                                "': use x11 or sdl, or leave it unset");
  return display && *display ? BackendKind::X11 : BackendKind::Sdl;
}
