// The module that follows the desktop's accessibility setting (see plugins.h). It needs libdbus
// only; the bridge's module, with GLib and ATK, is loaded when the setting asks for it.
#include "app/plugins.h"
#include "platform/access/a11y_status.h"

extern "C" AccessibilityStatus* kiv_watch_accessibility_status(TApplication& app,
                                                               KivStatusChanged changed,
                                                               void* context) {
  return new AccessibilityStatus(app, [changed, context](bool enabled, bool screen_reader) {
    changed(context, enabled, screen_reader);
  });
}

extern "C" void kiv_stop_accessibility_status(AccessibilityStatus* status) { delete status; }
