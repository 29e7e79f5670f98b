#!/usr/bin/python3
"""An AT-SPI client over the demonstration as a screen reader uses it, without the mouse: the
windows announce themselves as they are shown, activated and hidden, a dialog is the active
window while it shows, its OK button has the focus and a click action, and the information
panel's text can be read.

Usage: accessibility_windows.py
Prints FAIL lines and exits 1 on any failed check."""
import pyatspi

from atspi_client import child_named, fail, find_application, finish, heard, listen, spin, states


def heard_all(*wanted):
    return lambda: all(w in heard for w in wanted)


listen("window:create", "window:destroy", "window:activate", "window:deactivate",
       "object:state-changed:showing", "object:state-changed:visible",
       "object:state-changed:active", "object:state-changed:focused")
app = find_application("arraybutton")
main = child_named(app, "arraybutton examples")

# The information panel reads as a label whose name is its text.
info = next((c for c in main if c.getRole() == pyatspi.ROLE_LABEL), None)
if info is None or "does nothing" not in info.name:
    fail(f"no label with the information text: {[(c.name, c.getRoleName()) for c in main]}")

# The main window, present before this client came, is showing, visible and active.
if not {"showing", "visible", "active"} <= states(main):
    fail(f"the main window at the start: {sorted(states(main))}")

# The pen width cell's click shows the dialog: created, shown, activated, the main window
# deactivated, and the OK button focused.
pen = child_named(child_named(main, "properties"), "pen width")
pen.queryAction().doAction(0)
want = [("window:create", "penwidth", 0), ("object:state-changed:showing", "penwidth", 1),
        ("window:activate", "penwidth", 0), ("window:deactivate", "arraybutton examples", 0),
        ("object:state-changed:focused", "OK", 1)]
if not spin(5, heard_all(*want)):
    fail(f"the dialog's showing was not announced as {want}; heard {heard}")
dialog = child_named(app, "penwidth")
if dialog is None:
    fail("no window 'penwidth' after the pen width cell's click")
    finish()
if dialog.getRole() != pyatspi.ROLE_DIALOG or not {"showing", "visible", "active",
                                                   "modal"} <= states(dialog):
    fail(f"the dialog: {dialog.getRoleName()} {sorted(states(dialog))}")
if "active" in states(main):
    fail(f"the main window is still active under the dialog: {sorted(states(main))}")
ok = child_named(dialog, "OK")
if ok is None or ok.getRole() != pyatspi.ROLE_PUSH_BUTTON or "focused" not in states(ok):
    fail(f"the OK button: {ok and ok.getRoleName()} {ok and sorted(states(ok))}")
else:
    action = ok.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if names != ["click"]:
        fail(f"the OK button's actions are {names}, not ['click']")

# OK's click ends the dialog: hidden, deactivated, destroyed; the main window active again.
heard.clear()
ok.queryAction().doAction(0)
want = [("object:state-changed:showing", "penwidth", 0), ("window:deactivate", "penwidth", 0),
        ("window:destroy", "penwidth", 0), ("window:activate", "arraybutton examples", 0)]
if not spin(5, heard_all(*want)):
    fail(f"the dialog's end was not announced as {want}; heard {heard}")
if "showing" in states(dialog) or "active" in states(dialog):
    fail(f"the dialog after OK: {sorted(states(dialog))}")
if not spin(3, lambda: "active" in states(main)):
    fail(f"the main window after the dialog: {sorted(states(main))}")
finish()
