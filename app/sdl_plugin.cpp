// The module of the SDL2 backend (see plugins.h).
#include "app/plugins.h"
#include "platform/backends/sdl/sdl_backend.h"

using namespace kiv;

extern "C" Backend* kiv_make_sdl_backend(std::int32_t scale) { return new SdlBackend(scale); }
