// The module of the accessibility bridge (see plugins.h). The bridge asks for an accessibility bus
// in the background and starts when one answers; until then it holds nothing of ATK.
#include "app/plugins.h"
#include "platform/access/access_bridge.h"

using namespace kiv;

extern "C" AccessBridge* kiv_start_access_bridge(TApplication& app) {
  return new AccessBridge(app);
}

extern "C" void kiv_stop_access_bridge(AccessBridge* bridge) { delete bridge; }
