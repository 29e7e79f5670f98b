"""The steps that every AT-SPI client of the end-to-end flows takes: failed checks counted and
said, an accessible's states and extents, an application found on the bus, a child by name, the
events heard, and the bus served while the client waits.

A client imports what it uses (Python finds this module beside the client's own file) and ends
with finish()."""
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0
# The events heard since listen(), each (type, source name, detail1).
heard = []


def fail(message):
    global failures
    failures += 1
    print("FAIL: " + message, flush=True)


def finish():
    """Says whether every check held and ends the client: status 1 after any failed check."""
    print("FAILED" if failures else "OK")
    sys.exit(1 if failures else 0)


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def child_named(parent, name):
    for child in parent:
        if child.name == name:
            return child
    return None


def find_application(name=None, pid=None):
    """The application of that name or process, waited for up to ten seconds; without it the
    client can check nothing, and ends failed."""
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name == name if pid is None else app.get_process_id() == pid):
                return app
        time.sleep(0.1)
    if pid is None:
        print(f"FAIL: no accessible application named {name!r} on the accessibility bus")
    else:
        print("FAIL: the program did not appear on the accessibility bus")
    sys.exit(1)


def on_event(event):
    heard.append((event.type, event.source.name, event.detail1))


def listen(*kinds):
    """Keeps the events of these kinds in `heard`; they arrive while spin() serves the bus."""
    pyatspi.Registry.registerEventListener(on_event, *kinds)


def spin(seconds, done):
    """Serves this client's D-Bus (the events) until done() holds or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        if done():
            return True
        time.sleep(0.05)
    return done()
