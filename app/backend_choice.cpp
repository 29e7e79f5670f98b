#include "app/backend_choice.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/x11/x11_backend.h"

BackendKind ChooseBackend(const char* kiv_backend, const char* display) {
  const std::string_view chosen = kiv_backend ? kiv_backend : "";
  if (chosen == "x11") return BackendKind::X11;
  if (chosen == "sdl") return BackendKind::Sdl;
  if (!chosen.empty())
    throw std::invalid_argument("unknown KIV_BACKEND '" + std::string(chosen) +
                                "': use x11 or sdl, or leave it unset");
  return display && *display ? BackendKind::X11 : BackendKind::Sdl;
}

std::unique_ptr<Backend> MakeBackend() {
  if (ChooseBackend(std::getenv("KIV_BACKEND"), std::getenv("DISPLAY")) == BackendKind::X11)
    return std::make_unique<X11Backend>();
  return std::make_unique<SdlBackend>();
}
