#pragma once
// The parts of the program that it loads only when they are used: the SDL2 backend and the
// accessibility bridge, each a module beside the program (KIV_PLUGIN_DIR, relative to the
// program's folder). The program itself links neither SDL2 nor GLib, ATK and D-Bus, so that a
// start on the X11 backend, without an accessibility bus, maps none of their libraries.
//
// A module is built from its library alone and uses the program's own copy of the platform (the
// program exports its symbols), so both see one application, one set of windows, one font cache.

#include <cstdint>
#include <functional>
#include <memory>

namespace kiv {
class AccessBridge;
class AccessibilityStatus;
class Backend;
class TApplication;
}  // namespace kiv

// The modules' entry points, with C names so that dlsym finds them. The program never calls
// them by name, only through what dlsym answers.
extern "C" {
// A new SDL2 backend at a device scale (0: the screen's), started; throws what SdlBackend
// throws.
kiv::Backend* kiv_make_sdl_backend(std::int32_t scale);
// A new accessibility bridge of `app`, which starts when an accessibility bus answers
// (access_bridge.h) and stays idle otherwise.
kiv::AccessBridge* kiv_start_access_bridge(kiv::TApplication& app);
void kiv_stop_access_bridge(kiv::AccessBridge* bridge);
}
inline constexpr char kSdlPlugin[] = "arraybutton-sdl.so";
inline constexpr char kAccessPlugin[] = "arraybutton-access.so";

// The SDL2 backend at a device scale (0: the screen's), started: loads its module. Throws
// std::runtime_error when the module cannot be loaded, and what the backend throws when it cannot
// start.
std::unique_ptr<kiv::Backend> MakeSdlBackend(std::int32_t scale);

// The accessibility bridge of an application, loaded and started when assistive technologies
// ask for it, and never before the first frame is presented (they cannot read it any sooner than
// the user sees it). They ask for it through AT_SPI_BUS_ADDRESS, or through the desktop's
// setting IsEnabled of org.a11y.Status on the session bus, which the program watches while it
// runs without any library (a11y_status.h): the bridge starts when the setting turns on. The same
// watch tells whether a screen reader runs (ScreenReaderEnabled), which `screen_reader` hears at
// each change. Without a session bus nothing is asked. A module that cannot be loaded is reported
// on the error stream, and the program runs without it.
class LateAccessBridge {
 public:
  LateAccessBridge(kiv::TApplication& app, std::function<void(bool on)> screen_reader);
  ~LateAccessBridge();
  LateAccessBridge(const LateAccessBridge&) = delete;
  LateAccessBridge& operator=(const LateAccessBridge&) = delete;

 private:
  void Begin();
  void StartBridge();
  void StatusChanged(bool is_enabled, bool screen_reader_enabled);

  kiv::TApplication& app_;
  std::function<void(bool on)> screen_reader_;
  kiv::AccessBridge* bridge_ = nullptr;
  decltype(&kiv_stop_access_bridge) stop_ = nullptr;
  std::unique_ptr<kiv::AccessibilityStatus> status_;
  // Watched by the queued start, which the loop may never run before this goes.
  std::shared_ptr<int> alive_ = std::make_shared<int>();
};
