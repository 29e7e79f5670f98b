#!/usr/bin/env bash
# The pen-width dialog on a real X server: opened from the property column beside it, a width
# row closes it at once, the next showing preselects that row, and cancel closes it.
# Usage: pen_width.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
source "$(dirname "$0")/e2e_lib.sh"

DIALOG_W=189
DIALOG_H=238

e2e_start

property_cell 0

# Row n of the dialog's column (at 16, 8 in its client area, 45 x 30 from 5, 5, every 35 pixels).
row() {
  local n=$1 top_left=$2 bottom_right=$3
  local l=$((DIALOG_X + 21)) t=$((DIALOG_Y + 13 + 35 * n))
  echo "$l $t $top_left row$n-top-left"
  echo "$((l + 44)) $((t + 29)) $bottom_right row$n-bottom-right"
}

# First showing: no width chosen yet, so no row is down; the cell stays pressed meanwhile.
open_dialog "the pen-width dialog" 104 82
rows=()
for n in 0 1 2 3 4 5; do pixels_of row "$n" 808080 808080; rows+=("${probes[@]}"); done
pixels_of cell F0F0F0 202020 FFFFFF
expect_pixels "first showing" "${rows[@]}" "${probes[@]}" \
  "$DIALOG_X $DIALOG_Y F0F0F0 dialog-top-left" \
  "$((DIALOG_X + DIALOG_W - 1)) $((DIALOG_Y + DIALOG_H - 1)) F0F0F0 dialog-bottom-right"

# While the dialog is shown the main window takes no input: a click on the tool "load" neither
# highlights nor presses it.
click $((MAIN_X + 63)) $((MAIN_Y + 33))
sleep 0.3
shot
check_pixels "$((MAIN_X + 13)) $((MAIN_Y + 13)) 808080 load-top-left" \
  "$((MAIN_X + 112)) $((MAIN_Y + 52)) 808080 load-bottom-right" \
  "$DIALOG_X $DIALOG_Y F0F0F0 dialog-top-left" ||
  fail "a click on the main window while the dialog is shown: $mismatch"

# Width 3 (row 2) closes the dialog on the press and the cell comes up again.
click $((DIALOG_X + 43)) $((DIALOG_Y + 98))
wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after a width was chosen)"
pixels_of cell C0C0C0 808080 808080
expect_pixels "the cell after the width was chosen" "${probes[@]}"

# The next showing preselects row 2.
open_dialog "the pen-width dialog" 104 82
rows=()
for n in 0 1 3 4 5; do pixels_of row "$n" 808080 808080; rows+=("${probes[@]}"); done
pixels_of row 2 202020 FFFFFF
rows+=("${probes[@]}")
pixels_of cell F0F0F0 202020 FFFFFF
expect_pixels "second showing" "${rows[@]}" "${probes[@]}"

# "cancel" (at 88, 40, 75 x 25) closes it and the cell comes up again.
click $((DIALOG_X + 125)) $((DIALOG_Y + 52))
wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after cancel)"
pixels_of cell C0C0C0 808080 808080
expect_pixels "the cell after cancel" "${probes[@]}"

# Closing the dialog as a window manager does ends the showing too.
open_dialog "the pen-width dialog" 104 82
pixels_of cell F0F0F0 202020 FFFFFF
expect_pixels "third showing" "${probes[@]}"
"$XCLOSE" penwidth || fail "xclose found no pen-width dialog"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after its close box)"
# The pointer still rests on the cell, which comes up hot.
pixels_of cell C0C0C0 FFFFFF 202020
expect_pixels "the cell after the close box" "${probes[@]}"

e2e_finish
