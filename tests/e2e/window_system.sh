#!/usr/bin/env bash
# What the window system does by itself reaches the program: a dialog closed with its close box
# under a resting pointer leaves the cell under it hot, so that a click without a move opens the
# dialog again; a main window moved from outside places the dialogs beside its new position, and
# the first click there acts although the pointer came to the same place in the window as before;
# a window unmapped and mapped again from outside is drawn again; each modal dialog is marked
# transient for the main window.
# Usage: window_system.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
source "$(dirname "$0")/e2e_lib.sh"

MIXER_W=211
MIXER_H=448
PEN_W=189
PEN_H=238

# The X window id of the program's visible window of W x H.
window_id() {
  windows | awk -v w="$1" -v h="$2" '$4 == w && $5 == h { print $1; exit }'
}

# The dialog's WM_TRANSIENT_FOR must name the main window.
expect_transient() {
  local name=$1 dialog main got
  dialog=$(window_id "$DIALOG_W" "$DIALOG_H")
  main=$(window_id "$MAIN_W" "$MAIN_H")
  got=$(xprop -id "$dialog" WM_TRANSIENT_FOR 2>&1)
  local id=${got##*# }
  [[ "$id" =~ ^0x[0-9a-fA-F]+$ ]] && [ "$((id))" = "$((main))" ] ||
    fail "$name: WM_TRANSIENT_FOR is '$got', not the main window $main"
}

# A click where the pointer already is, with no move before it.
click_here() {
  local now wait_ms
  now=$(date +%s%3N)
  wait_ms=$((last_click + 600 - now))
  [ "$wait_ms" -gt 0 ] && sleep "$(printf '0.%03d' "$wait_ms")"
  xdotool click 1
  last_click=$(date +%s%3N)
}

e2e_start

# The mixer closed by its close box while the pointer rests on the colour cell: the cell comes up
# hot, and a click without a move opens the mixer again.
property_cell 1
DIALOG_W=$MIXER_W
DIALOG_H=$MIXER_H
open_dialog "the colour mixer" 114 112
expect_transient "the colour mixer"
"$XCLOSE" colormixer || fail "xclose found no colour mixer"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after its close box)"
pixels_of cell C0C0C0 FFFFFF 202020
expect_pixels "the cell under the resting pointer after the close box" "${probes[@]}"
click_here
if wait_window "$DIALOG_W" "$DIALOG_H" "the colour mixer (click without a move)"; then
  "$XCLOSE" colormixer || fail "xclose found no colour mixer"
  wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after its close box, again)"
fi

# The main window moved from outside: the pointer comes onto the colour cell at the same place in
# the window as before, and the first click opens the mixer beside the window's new position.
main=$(window_id "$MAIN_W" "$MAIN_H")
xdotool windowmove --sync "$main" 100 50
wait_window "$MAIN_W" "$MAIN_H" "the moved main window"
[ "$WIN_X,$WIN_Y" = "100,50" ] || fail "the main window is at ($WIN_X,$WIN_Y) after the move"
MAIN_X=100
MAIN_Y=50
expect_pixels "the moved main window drawn" "100 50 F0F0F0 client-top-left" \
  "99 50 000000 left-of-the-window"
property_cell 1
open_dialog "the colour mixer after the move" 114 112
# "cancel" (at 112, 48, 75 x 25).
click $((DIALOG_X + 149)) $((DIALOG_Y + 60))
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after cancel)"

# Unmapped and mapped again from outside, as a window manager minimises and restores: the window
# shows its pixels again without a repaint (its contents were lost, the backend puts them back
# from its image), and the click below still opens the dialog.
xdotool windowunmap --sync "$main"
xdotool windowmap --sync "$main"
expect_pixels "the main window drawn again after it was mapped again" \
  "100 50 F0F0F0 client-top-left" "$((100 + MAIN_W - 1)) $((50 + MAIN_H - 1)) F0F0F0 client-bottom-right" \
  "99 50 000000 left-of-the-window"

# The pen-width dialog beside the moved window too, transient for it.
property_cell 0
DIALOG_W=$PEN_W
DIALOG_H=$PEN_H
open_dialog "the pen-width dialog after the move" 104 82
expect_transient "the pen-width dialog"
"$XCLOSE" penwidth || fail "xclose found no pen-width dialog"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after its close box)"

e2e_finish
