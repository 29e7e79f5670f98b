#include "app/plugins.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/backend.h"

namespace {

// The folder of the running program, from the kernel: the program may be started through a link
// or by a relative path.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || std::size_t(n) >= path.size()) return ".";
  path.resize(std::size_t(n));
  return path.substr(0, path.rfind('/'));
}

// Loads a module from the program's plugin folder, and one entry point of it. A module stays
// loaded until the program ends: what it made may live as long. Its functions are bound when
// first called, as those of the libraries that the program links are: binding all of SDL2's
// and its fifty libraries' at once costs more than the rest of the start.
template <class F> F* Entry(const char* module, const char* name) {
  const std::string file = ProgramFolder() + "/" KIV_PLUGIN_DIR "/" + module;
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(std::string("cannot load ") + dlerror());
  void* entry = dlsym(handle, name);
  if (!entry) throw std::runtime_error(file + " has no " + name);
  return reinterpret_cast<F*>(entry);
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(std::int32_t scale) {
  return std::unique_ptr<Backend>(
      Entry<decltype(kiv_make_sdl_backend)>(kSdlPlugin, "kiv_make_sdl_backend")(scale));
}

LateAccessBridge::LateAccessBridge(TApplication& app) : app_(app) {
  if (!Named("AT_SPI_BUS_ADDRESS") && !Named("DBUS_SESSION_BUS_ADDRESS")) return;
  // At the loop's first turn: after the first frame, which assistive technologies cannot read
  // any sooner than the user sees it.
  app.Queue([this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) Start();
  });
}

LateAccessBridge::~LateAccessBridge() {
  if (bridge_) stop_(bridge_);
}

void LateAccessBridge::Start() {
  try {
    stop_ = Entry<decltype(kiv_stop_access_bridge)>(kAccessPlugin, "kiv_stop_access_bridge");
    bridge_ =
        Entry<decltype(kiv_start_access_bridge)>(kAccessPlugin, "kiv_start_access_bridge")(app_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: no accessibility: %s\n", program_invocation_short_name, e.what());
  }
}
