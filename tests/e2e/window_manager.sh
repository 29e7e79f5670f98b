#!/usr/bin/env bash
# The program under a window manager that puts each window into a frame of its own (twm): the
# main window is framed where the program placed it; dragged by the window manager, it is read back
# at its new place, so that hovering works there and a dialog opens beside it; the dialog's and
# the main window's close boxes work through the frame.
# Usage: window_manager.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
E2E_WM=twm
source "$(dirname "$0")/e2e_lib.sh"

MIXER_W=211
MIXER_H=448

e2e_start

main=$(windows | awk -v w="$MAIN_W" -v h="$MAIN_H" '$4 == w && $5 == h { print $1; exit }')
root=$(xwininfo -root | awk '/Window id:/ { print $4; exit }')
parent=$(xwininfo -children -id "$main" | awk '/Parent window id:/ { print $4; exit }')
[ -n "$parent" ] && [ "$((parent))" != "$((root))" ] ||
  abort "the main window is not in a frame of the window manager (parent $parent, root $root)"

# Drag the window with Alt held and the left button down inside it, as twm is told to move
# windows (the manager takes that press; the program never sees it), by (-150, -120) in steps,
# as a hand does. The manager grabs the pointer while it moves the frame, so no step waits for
# the pointer.
drag_x=$((MAIN_X + 400))
drag_y=$((MAIN_Y + 300))
xdotool mousemove "$drag_x" "$drag_y"
sleep 0.2
xdotool keydown alt mousedown 1
for step in 1 2 3 4 5; do
  sleep 0.1
  xdotool mousemove $((drag_x - 30 * step)) $((drag_y - 24 * step))
done
sleep 0.2
xdotool mouseup 1 keyup alt
want_x=$((MAIN_X - 150))
want_y=$((MAIN_Y - 120))
moved=
for _ in $(seq 50); do
  wait_window "$MAIN_W" "$MAIN_H" "the dragged main window" || break
  [ "$WIN_X,$WIN_Y" = "$want_x,$want_y" ] && { moved=1; break; }
  sleep 0.1
done
[ -n "$moved" ] ||
  abort "the main window is at ($WIN_X,$WIN_Y) after the drag, expected ($want_x,$want_y)"
MAIN_X=$want_x
MAIN_Y=$want_y
expect_pixels "the dragged main window drawn" "$MAIN_X $MAIN_Y F0F0F0 client-top-left" \
  "$((MAIN_X + MAIN_W - 1)) $((MAIN_Y + MAIN_H - 1)) F0F0F0 client-bottom-right"

# The pointer over the colour cell at its new place highlights it, and a click opens the mixer
# beside the window's new position.
property_cell 1
point $((CELL_L + 30)) $((CELL_T + 20))
pixels_of cell C0C0C0 FFFFFF 202020
expect_pixels "the colour cell under the pointer after the drag" "${probes[@]}"
DIALOG_W=$MIXER_W
DIALOG_H=$MIXER_H
open_dialog "the colour mixer after the drag" 114 112
"$XCLOSE" colormixer || fail "xclose found no colour mixer"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after its close box)"

e2e_finish
