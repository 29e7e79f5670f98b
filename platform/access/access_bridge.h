#pragma once
// The bridge from the application's accessibility tree (platform/ui/accessible.h) to AT-SPI,
// through ATK and its AT-SPI adaptor. It starts only when an accessibility bus is reachable;
// otherwise it does nothing at all, says nothing, and the program runs as without it.
//
// Whether a bus is reachable is asked on a thread of its own, with a bound on every exchange: a
// bus that accepts connections and never answers must not hold the user-interface thread. The
// answer comes back through the loop, and the adaptor starts on the loop's thread at its next
// turn, or never.
//
// The adaptor talks D-Bus from GLib's main context, which the program's own loop serves: the
// bridge adds a loop source to the application (one thread, one loop, no polling).

#include <memory>

namespace kiv {

class TApplication;
class BusProbe;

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
  void StartAdaptor();

  TApplication& app_;
  // The question to the buses while it is asked; shared with its thread, which may outlive this.
  std::shared_ptr<BusProbe> probe_;
  std::unique_ptr<Impl> impl_;
  // Watched by the answer and the queued start, which may come after this is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace kiv
