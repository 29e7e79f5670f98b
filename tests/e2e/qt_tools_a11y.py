#!/usr/bin/python3
"""An AT-SPI client over the running Qt example: finds it by its process, checks the cells of
its two grids as Qt's own bridge gives them (names, roles, states, extents on the screen), and
presses the Oval tool through its action.

Usage: qt_tools_a11y.py PID WINDOW_X WINDOW_Y SCALE TREE_FILE
Prints FAIL lines and exits 1 on any failed check."""
import sys
import time

from atspi_client import extents, fail, find_application, finish, states

PID, WIN_X, WIN_Y, S = (int(a) for a in sys.argv[1:5])
TREE_FILE = sys.argv[5]


def walk(obj, out, depth=0):
    out.append("  " * depth + f"{obj.getRoleName()} {obj.name!r} {sorted(states(obj))}")
    found = [obj]
    for child in obj:
        if child is not None:
            found += walk(child, out, depth + 1)
    return found


app = find_application(pid=PID)
tree = []
objects = walk(app, tree)
with open(TREE_FILE, "w") as f:
    f.write("\n".join(tree) + "\n")
grids = {o.name: o for o in objects if o.name in ("Tools", "Colours")}
for name, role, cells in (("Tools", "tool bar", ["Line", "Box", "Oval", "Bold"]),
                          ("Colours", "panel", ["Black", "Red", "Green", "Blue", "Yellow",
                                                "Magenta", "Cyan", "White"])):
    grid = grids.get(name)
    if grid is None:
        fail(f"no grid named {name}")
        continue
    if grid.getRoleName() != role:
        fail(f"{name} is a {grid.getRoleName()}, not a {role}")
    names = [c.name for c in grid]
    if names != cells:
        fail(f"{name} has the cells {names}, expected {cells}")
tools = grids.get("Tools")
if tools is not None and tools.childCount == 4:
    line, box, oval, bold = (tools[i] for i in range(4))
    # Qt's bridge has no toggle button: the latching tools are radio buttons, Bold a check box.
    for cell, role in ((line, "radio button"), (box, "radio button"), (oval, "radio button"),
                       (bold, "check box")):
        if cell.getRoleName() != role:
            fail(f"{cell.name} is a {cell.getRoleName()}, not a {role}")
        if "enabled" not in states(cell) or "showing" not in states(cell):
            fail(f"{cell.name} is not live: {sorted(states(cell))}")
    if "checked" not in states(line) or "checked" in states(oval):
        fail(f"Line should be checked and Oval not: {sorted(states(line))} {sorted(states(oval))}")
    # The cells lie where the grid is drawn, in the units in which Qt's bridge gives its own
    # widgets' extents: device pixels at scale 1; Qt 6.4 gives logical ones under QT_SCALE_FACTOR.
    tx, ty, tw, th = extents(tools)
    k = tw // 236
    if tw != 236 * k or th != 48 * k or k not in (1, S):
        fail(f"the tool bar is {tw} x {th}, not 236 x 48 times 1 or {S}")
    if k == S and (tx, ty) != (WIN_X + S * 8, WIN_Y + S * 8):
        fail(f"the tool bar lies at {(tx, ty)}, not at the window's {(WIN_X, WIN_Y)} + {S} * (8, 8)")
    want = (tx + k * 120, ty, k * 56, k * 48)
    if extents(oval) != want:
        fail(f"Oval lies at {extents(oval)}, expected {want}")
    action = oval.queryAction()
    # Qt's bridge names the press action "Press".
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail(f"Oval's actions are {names}")
    else:
        action.doAction(names.index("press"))
        for _ in range(50):
            if "checked" in states(oval) and "checked" not in states(line):
                break
            time.sleep(0.1)
        else:
            fail(f"pressing Oval left it {sorted(states(oval))} and Line {sorted(states(line))}")
finish()
