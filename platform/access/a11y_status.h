#pragma once
// Whether assistive technologies are enabled on the desktop, and whether a screen reader runs:
// the properties IsEnabled and ScreenReaderEnabled of org.a11y.Status, on the object
// /org/a11y/bus of the session bus's org.a11y.Bus, read at the start and followed while the
// program runs.
//
// This speaks D-Bus itself (dbus_wire.h) and needs no library: a desktop where nothing asks for
// accessibility loads the bridge's libraries only when it does. The bus is asked on a thread of its
// own with a bound on every exchange, as the bridge's probe does; the answers come back through the
// loop, on the loop's thread. A bus that never answers leaves both settings off, and a bus that
// goes away leaves them as last heard.

#include <functional>
#include <memory>

namespace kiv {

class TApplication;
class StatusWatch;

class AccessibilityStatus {
 public:
  // Called on the loop's thread at each change of either setting, the first time with what the
  // start reads when either is on.
  using Changed = std::function<void(bool is_enabled, bool screen_reader_enabled)>;

  // Watches the session bus of DBUS_SESSION_BUS_ADDRESS; without one, does nothing.
  AccessibilityStatus(TApplication& app, Changed changed);
  ~AccessibilityStatus();
  AccessibilityStatus(const AccessibilityStatus&) = delete;
  AccessibilityStatus& operator=(const AccessibilityStatus&) = delete;

 private:
  TApplication& app_;
  // Shared with the watching thread, which may outlive this.
  std::shared_ptr<StatusWatch> watch_;
  Changed changed_;
  bool enabled_ = false;
  bool screen_reader_ = false;
  // Watched by the queued answers, which may come after this is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace kiv
