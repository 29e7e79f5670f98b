#!/usr/bin/python3
"""An AT-SPI client over the running demonstration: finds it, prints its main window's tree,
checks every cell's name, role, states and extents against the window's place on the screen,
and works the program through the cells' actions alone.

Usage: accessibility.py MAIN_X MAIN_Y TREE_FILE CELLS_FILE
Prints FAIL lines and exits 1 on any failed check; writes the main window's tree to TREE_FILE
and "name x y w h" of each tool and property cell to CELLS_FILE for the pixel checks."""
import sys

import pyatspi

from atspi_client import (child_named, extents, fail, find_application, finish, heard, listen,
                          spin, states)

MAIN_X, MAIN_Y = int(sys.argv[1]), int(sys.argv[2])
TREE_FILE, CELLS_FILE = sys.argv[3], sys.argv[4]
TOOLS = ["load", "save", "line", "circle", "ellipse", "rect", "roundrect"]
LIVE = {"enabled", "sensitive", "showing", "visible"}


def describe(obj):
    return (f"{obj.getRoleName()} {obj.name!r} description={obj.description!r} "
            f"extents={extents(obj)} states={','.join(sorted(states(obj)))}")


def print_tree(obj, out, depth=0):
    out.append("  " * depth + describe(obj))
    for child in obj:
        print_tree(child, out, depth + 1)


def fresh(obj):
    """What the program last said of obj: its cache follows the program's announcements. Not
    cleared on purpose: libatspi's own event handling reads cached states, and with them gone
    it calls the program from inside its dispatch, which deadlocks the client."""
    return obj


def click(cell):
    action = cell.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if names != ["click"]:
        fail(f"{cell.name}: actions {names}, expected ['click']")
    if not action.doAction(0):
        fail(f"{cell.name}: the click was refused")


listen("object:state-changed:pressed", "window:create", "window:destroy")

app = find_application("arraybutton")
main = child_named(app, "arraybutton examples")
if main is None:
    print(f"FAIL: the application has no main window; children: {[c.name for c in app]}")
    sys.exit(1)
tree = []
print_tree(main, tree)
with open(TREE_FILE, "w") as f:
    f.write("\n".join(tree) + "\n")
print("\n".join(tree))

# The main window and its controls.
if main.getRole() != pyatspi.ROLE_FRAME:
    fail(f"main window role {main.getRoleName()}")
if extents(main) != (MAIN_X, MAIN_Y, 762, 595):
    fail(f"main window extents {extents(main)}, on the screen at ({MAIN_X}, {MAIN_Y}) 762 x 595")
controls = [(c.name, c.getRole()) for c in main]
expected = [("tools", pyatspi.ROLE_TOOL_BAR), ("this project does nothing; it only demonstrates the arraybutton component",
             pyatspi.ROLE_LABEL),
            ("properties", pyatspi.ROLE_PANEL)]
if controls != expected:
    fail(f"controls {controls}, expected {expected}")

# Every cell: name, role, states, and extents from the window's place and the grid's layout
# (tools at 8, 8, properties at 24, 72, a border of 5, cells 100 x 40 and 60 x 40, 5 apart).
cells_out = []
grids = [("tools", TOOLS, 8, 8, 100, 40, 1), ("properties", ["pen width", "colour"], 24, 72, 60, 40, 0)]
for control_name, names, left, top, w, h, horizontal in grids:
    control = child_named(main, control_name)
    got = [c.name for c in control]
    if got != names:
        fail(f"{control_name}: cells {got}, expected {names}")
        continue
    for i, cell in enumerate(control):
        step = (w + 5) * i if horizontal else 0
        down = 0 if horizontal else (h + 5) * i
        want = (MAIN_X + left + 5 + step, MAIN_Y + top + 5 + down, w, h)
        if extents(cell) != want:
            fail(f"{cell.name}: extents {extents(cell)}, expected {want}")
        if cell.getRole() != pyatspi.ROLE_TOGGLE_BUTTON:
            fail(f"{cell.name}: role {cell.getRoleName()}")
        if not LIVE <= states(cell) or "pressed" in states(cell):
            fail(f"{cell.name}: states {sorted(states(cell))}")
        cells_out.append("%s %d %d %d %d" % ((cell.name.replace(" ", "_"),) + extents(cell)))
with open(CELLS_FILE, "w") as f:
    f.write("\n".join(cells_out) + "\n")

# The tool "circle" pressed by its action: pressed and announced, "rect" not.
tools = child_named(main, "tools")
circle, rect = child_named(tools, "circle"), child_named(tools, "rect")
click(circle)
if not spin(5, lambda: "pressed" in states(fresh(circle))):
    fail(f"circle is not pressed after its click: {sorted(states(circle))}")
if "pressed" in states(fresh(rect)):
    fail("rect is pressed too")
if not spin(5, lambda: ("object:state-changed:pressed", "circle", 1) in heard):
    fail(f"no pressed state change of circle was announced; heard {heard}")

# The pen-width dialog, opened through the property cell's action, and "width 3" picked in it.
pen = child_named(child_named(main, "properties"), "pen width")
click(pen)
dialog = None


def dialog_shown():
    global dialog
    dialog = child_named(app, "penwidth")
    return dialog is not None and "showing" in states(dialog)


if not spin(5, dialog_shown):
    fail("the pen-width dialog did not show after the pen width cell's click")
    finish()
if dialog.getRole() != pyatspi.ROLE_DIALOG:
    fail(f"the pen-width dialog's role is {dialog.getRoleName()}")
if "sensitive" in states(fresh(circle)):
    fail("the main window's cells stay sensitive under the modal dialog")
if not spin(5, lambda: any(t == "window:create" and n == "penwidth" for t, n, _ in heard)):
    fail(f"the dialog's showing was not announced; heard {heard}")
widths = child_named(dialog, "pen widths")
names = [c.name for c in widths]
if names != [f"width {n}" for n in range(1, 7)]:
    fail(f"width cells {names}")
click(child_named(widths, "width 3"))
if not spin(5, lambda: "showing" not in states(fresh(dialog))):
    fail("the pen-width dialog is still shown after 'width 3'")
if not spin(5, lambda: fresh(pen).description == "width 3"):
    fail(f"the pen width cell reads {pen.description!r}, expected 'width 3'")
if "pressed" in states(fresh(pen)):
    fail("the pen width cell stays pressed after the dialog")
print(f"pen width cell: {describe(fresh(pen))}")
finish()
