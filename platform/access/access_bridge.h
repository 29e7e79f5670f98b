#pragma once
// The bridge from the application's accessibility tree (platform/ui/accessible.h) to AT-SPI,
// through ATK and its AT-SPI adaptor. It starts only when an accessibility bus is reachable;
// otherwise it does nothing at all, says nothing, and the program runs as without it.
//
// The adaptor talks D-Bus from GLib's main context, which the program's own loop serves: the
// bridge adds a loop source to the application (one thread, one loop, no polling).

#include <memory>

class TApplication;

class AccessBridge {
 public:
  explicit AccessBridge(TApplication& app);
  ~AccessBridge();
  AccessBridge(const AccessBridge&) = delete;
  AccessBridge& operator=(const AccessBridge&) = delete;

  // Whether the bridge runs: an accessibility bus was found and the adaptor started.
  bool Active() const { return impl_ != nullptr; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
