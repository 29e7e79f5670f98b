#!/usr/bin/python3
"""Waits until the first tool's cell is focusable (WANT "yes") or not ("no"), as keyboard access
makes it, and says what it found.

Usage: accessibility_focusable.py yes|no
Prints FAIL and exits 1 when the cell is not so within five seconds."""
import sys
import time

import pyatspi


def load_cell():
    for app in pyatspi.Registry.getDesktop(0):
        if app and app.name == "arraybutton":
            for window in app:
                if window.name == "arraybutton examples":
                    tools = next((c for c in window if c.name == "tools"), None)
                    return next((c for c in tools if c.name == "load"), None) if tools else None
    return None


want = sys.argv[1] == "yes"
found = None
deadline = time.monotonic() + 5
while time.monotonic() < deadline:
    cell = load_cell()
    if cell is not None:
        found = cell.getState().contains(pyatspi.STATE_FOCUSABLE)
        if found == want:
            print("OK")
            sys.exit(0)
    time.sleep(0.1)
print(f"FAIL: the first tool is {'not ' if not found else ''}focusable"
      f"{'' if found is not None else ' (not found)'}, expected {sys.argv[1]}")
sys.exit(1)
