#!/usr/bin/python3
"""An AT-SPI client over the demonstration run while a screen reader runs (which turns keyboard
access on): the focus that the keys move between cells is the focus that assistive technologies
see and hear, and a key that an assistive technology takes never reaches the program.

Usage: accessibility_keys.py
Prints FAIL lines and exits 1 on any failed check."""
import subprocess

import pyatspi

from atspi_client import child_named, fail, find_application, finish, heard, listen, spin, states

listen("object:state-changed:focused")
app = find_application("arraybutton")
main = child_named(app, "arraybutton examples")
tools = child_named(main, "tools")
load, save = child_named(tools, "load"), child_named(tools, "save")

# The window opens with the focus on the first tool; every cell is focusable.
for cell in tools:
    if "focusable" not in states(cell):
        fail(f"{cell.name} is not focusable: {sorted(states(cell))}")
if "focused" not in states(load) or "focused" in states(save):
    fail(f"at the start: load {sorted(states(load))}, save {sorted(states(save))}")

# Right: the focus goes from "load" to "save", and both changes are announced.
subprocess.run(["xdotool", "key", "Right"], check=True)
want = [("object:state-changed:focused", "load", 0), ("object:state-changed:focused", "save", 1)]
if not spin(5, lambda: all(w in heard for w in want)):
    fail(f"the focus move to 'save' was not announced; heard {heard}")
if "focused" not in states(save) or "focused" in states(load):
    fail(f"after Right: load {sorted(states(load))}, save {sorted(states(save))}")

# Tab: the focus goes to the property column, whose cells this client has never read; the cell
# that takes the focus is announced all the same.
subprocess.run(["xdotool", "key", "Tab"], check=True)
want = [("object:state-changed:focused", "save", 0),
        ("object:state-changed:focused", "pen width", 1)]
if not spin(5, lambda: all(w in heard for w in want)):
    fail(f"the focus move to 'pen width' was not announced; heard {heard}")

# A key that an assistive technology takes is its own: the program never acts on it. Taken here:
# Down, which would move the focus from "pen width" to "colour".
taken = []
taking = True


def take_down(event):
    if event.event_string == "Down" or event.id == 0xFF54:
        taken.append(event.type)
        return taking
    return False


pyatspi.Registry.registerKeystrokeListener(
    take_down, mask=pyatspi.allModifiers(),
    kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT), synchronous=True,
    preemptive=True)
heard.clear()
subprocess.Popen(["xdotool", "key", "Down"])
if not spin(5, lambda: len(taken) >= 2):
    fail(f"the program did not hand Down to the listener: heard {taken}")
spin(1, lambda: False)
if any(h[0] == "object:state-changed:focused" for h in heard):
    fail(f"the program acted on a key that a listener took: heard {heard}")
taking = False

# Not taken any more: Down moves the focus again.
subprocess.Popen(["xdotool", "key", "Down"])
if not spin(5, lambda: any(h[0] == "object:state-changed:focused" for h in heard)):
    fail(f"Down did nothing once nobody took it: heard {heard}, listener saw {taken}")
finish()
