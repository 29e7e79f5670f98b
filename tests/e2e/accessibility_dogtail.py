#!/usr/bin/python3
"""The demonstration worked with dogtail's usual calls, as a test of an accessible program is
written: the application by name, windows and controls by name and role, the information text
read, each dialog appearing as the active window, and its buttons clicked by the pointer that
dogtail moves and through their "click" action.

Usage: accessibility_dogtail.py
Prints FAIL lines and exits 1 on any failed check."""
import time

from dogtail.config import config

config.logDebugToFile = False
config.logDebugToStdOut = False
config.searchCutoffCount = 20
config.searchBackoffDuration = 0.25
config.actionDelay = 0.2
# dogtail reads the accessibility setting from GSettings, which this private session keeps in the
# launcher's memory; the flow has turned it on through org.a11y.Status.
config.checkForA11y = False

import pyatspi  # noqa: E402
from atspi_client import fail, finish  # noqa: E402
from dogtail import tree  # noqa: E402


def has(node, state):
    return node.getState().contains(state)


def until(seconds, done):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if done():
            return True
        time.sleep(0.1)
    return done()


def dialog_shown(app, name):
    """The dialog `name`, once it shows as the active window; None if it never does."""
    shown = lambda: any(w.name == name and w.roleName == "dialog" and has(w, pyatspi.STATE_ACTIVE)
                        and has(w, pyatspi.STATE_SHOWING) for w in app.children)
    if not until(5, shown):
        fail(f"{name} did not show as the active dialog: "
             f"{[(w.name, w.roleName, w.getState().getStates()) for w in app.children]}")
        return None
    return app.child(name=name, roleName="dialog", recursive=False)


def ended(window, main):
    if not until(5, lambda: not has(window, pyatspi.STATE_SHOWING)):
        fail(f"{window.name} still shows after its button")
    if not until(5, lambda: has(main, pyatspi.STATE_ACTIVE)):
        fail(f"the main window is not active again after {window.name}")


app = tree.root.application("arraybutton")
main = app.child(name="arraybutton examples", roleName="frame", recursive=False)
info = main.child(roleName="label")
if "does nothing" not in info.name:
    fail(f"the information panel reads {info.name!r}")

# The pen width dialog, and its OK button clicked with the pointer where the button says it is.
main.child(name="pen width", roleName="toggle button").doActionNamed("click")
dialog = dialog_shown(app, "penwidth")
if dialog:
    ok = dialog.button("OK")
    if not has(ok, pyatspi.STATE_FOCUSED):
        fail("OK is not focused when the pen width dialog opens")
    ok.click()
    ended(dialog, main)

# The colour mixer, and its cancel button worked through its action.
main.child(name="colour", roleName="toggle button").doActionNamed("click")
dialog = dialog_shown(app, "colormixer")
if dialog:
    dialog.button("cancel").doActionNamed("click")
    ended(dialog, main)
finish()
