#include "app/plugins.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/module_file.h"
#include "app/module_interface.h"
#include "platform/access/a11y_status.h"
#include "platform/ui/application.h"
#include "platform/ui/backend.h"

using namespace kiv;

namespace {

// Loads a module of the program's folder, checked before the loader sees it (module_file.h). A
// module stays loaded until the program ends: what it made may live as long. So does the
// descriptor it was loaded through, whose name is the module's name to the loader: a number used
// again for another module would find this one. Its functions are bound when first called, as
// those of the libraries that the program links are: binding all of SDL2's and its fifty
// libraries' at once costs more than the rest of the start. The checked interface version is what
// makes that safe: a module that would find an entry of the program missing is refused first.
void* LoadModule(const char* module) {
  const std::string folder = JoinFolder(ProgramFolder(), KIV_PLUGIN_DIR);
  const std::string path = folder + "/" + module;
  const UniqueFd opened = OpenTrustedFolder(folder);
  UniqueFd file = OpenTrustedFile(opened.Get(), module, path);
  CheckModuleImage(file.Get(), path, kModuleInterface);
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(file.Get());
  void* handle = dlopen(by_descriptor.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(path + ": " + dlerror());
  file.Release();
  return handle;
}

template <class F> F* Entry(void* module, const char* file, const char* name) {
  void* entry = dlsym(module, name);
  if (!entry) throw std::runtime_error(std::string(file) + " has no " + name);
  return reinterpret_cast<F*>(entry);
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(std::int32_t scale) {
  void* module = nullptr;
  try {
    module = LoadModule(kSdlPlugin);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("cannot load the SDL backend: ") + e.what());
  }
  return std::unique_ptr<Backend>(
      Entry<decltype(kiv_make_sdl_backend)>(module, kSdlPlugin, "kiv_make_sdl_backend")(scale));
}

LateAccessBridge::LateAccessBridge(TApplication& app, std::function<void(bool on)> screen_reader)
    : app_(app), screen_reader_(std::move(screen_reader)) {
  if (!Named("AT_SPI_BUS_ADDRESS") && !Named("DBUS_SESSION_BUS_ADDRESS")) return;
  // At the loop's first turn: after the first frame.
  app.Queue([this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) Begin();
  });
}

LateAccessBridge::~LateAccessBridge() {
  status_.reset();
  if (bridge_) stop_(bridge_);
}

void LateAccessBridge::Begin() {
  if (Named("AT_SPI_BUS_ADDRESS")) StartBridge();
  if (!Named("DBUS_SESSION_BUS_ADDRESS")) return;
  status_ = std::make_unique<AccessibilityStatus>(
      app_, [this](bool is_enabled, bool screen_reader_enabled) {
        StatusChanged(is_enabled, screen_reader_enabled);
      });
}

void LateAccessBridge::StatusChanged(bool is_enabled, bool screen_reader_enabled) {
  // Once started, the bridge stays: what assistive technologies hold of it must stay valid.
  if (is_enabled && !bridge_) StartBridge();
  if (screen_reader_) screen_reader_(screen_reader_enabled);
}

void LateAccessBridge::StartBridge() {
  if (bridge_) return;
  try {
    void* module = LoadModule(kAccessPlugin);
    stop_ =
        Entry<decltype(kiv_stop_access_bridge)>(module, kAccessPlugin, "kiv_stop_access_bridge");
    bridge_ = Entry<decltype(kiv_start_access_bridge)>(module, kAccessPlugin,
                                                       "kiv_start_access_bridge")(app_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: no accessibility: %s\n", program_invocation_short_name, e.what());
  }
}
