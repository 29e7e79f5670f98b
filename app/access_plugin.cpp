// The module of the accessibility bridge (see plugins.h). A bridge that finds no accessibility
// bus is dropped at once, with everything it would have held.
#include "app/plugins.h"
#include "platform/access/access_bridge.h"

extern "C" AccessBridge* kiv_start_access_bridge(TApplication& app) {
  auto bridge = std::make_unique<AccessBridge>(app);
  return bridge->Active() ? bridge.release() : nullptr;
}

extern "C" void kiv_stop_access_bridge(AccessBridge* bridge) { delete bridge; }
