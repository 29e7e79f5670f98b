#!/usr/bin/env bash
# The program with KIV_KEYBOARD=1 on a real X server, driven by keys alone: a tool reached by
# Tab and arrows and pressed by Space, drawn down with its focus mark; the pen-width dialog
# opened from the keyboard, a width chosen in it and the main window back with the focus on its
# cell; the colour mixer opened, a level chosen, OK reached by Tab and pressed by Return.
# Usage: keyboard.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
export KIV_KEYBOARD=1
source "$(dirname "$0")/e2e_lib.sh"

e2e_start

# The pointer rests on the information panel, away from every grid, so that no cell is hot.
point $((MAIN_X + 400)) $((MAIN_Y + 400))

keys() {
  xdotool key --delay 80 "$@"
  sleep 0.2
}

# Tool n of the tool bar (at 8, 8 of the client area, 100 x 40 cells from 5, 5, every 105
# pixels, edges two pixels wide): its edges, its face, and where the first dot of a focus mark
# lies (four pixels in).
tool() {
  local n=$1 top_left=$2 bottom_right=$3 face=$4 mark=$5
  local l=$((MAIN_X + 13 + 105 * n)) t=$((MAIN_Y + 13))
  echo "$l $t $top_left tool$n-top-left"
  echo "$((l + 99)) $((t + 39)) $bottom_right tool$n-bottom-right"
  echo "$((l + 3)) $((t + 3)) $face tool$n-face"
  echo "$((l + 4)) $((t + 4)) $mark tool$n-focus-mark"
}

# The window opens with the focus on the first tool.
pixels_of tool 0 808080 808080 C0C0C0 000000
expect_pixels "the first tool focused at the start" "${probes[@]}"

# Tab to the property column and round again to the tools, Right twice to "line", Space.
keys Tab Tab Right Right
pixels_of tool 2 808080 808080 C0C0C0 000000
p2=("${probes[@]}")
pixels_of tool 0 808080 808080 C0C0C0 C0C0C0
expect_pixels "the tool 'line' focused by Tab and arrows" "${p2[@]}" "${probes[@]}"
keys space
pixels_of tool 2 202020 FFFFFF F0F0F0 000000
expect_pixels "the tool 'line' pressed by Space" "${probes[@]}"

# Tab to the property column, whose first cell opens the pen-width dialog on Space.
keys Tab
property_cell 0
pixels_of cell C0C0C0 808080 808080
expect_pixels "the pen-width cell focused" "${probes[@]}" \
  "$((CELL_L + 4)) $((CELL_T + 4)) 000000 cell0-focus-mark" \
  "$((MAIN_X + 13 + 105 * 2 + 4)) $((MAIN_Y + 17)) F0F0F0 tool2-without-mark"
keys space
wait_window 189 238 "the pen-width dialog" || abort "Space did not open the pen-width dialog"
DIALOG_X=$WIN_X
DIALOG_Y=$WIN_Y
# OK (at 88, 8) has the focus: its dotted frame lies four pixels inside it.
expect_pixels "OK focused in the pen-width dialog" \
  "$((DIALOG_X + 92)) $((DIALOG_Y + 12)) 000000 ok-focus-frame"
# OK, cancel, then the widths: the third row (width 3) by Down twice, chosen by Space. The rows
# (at 16, 8, cells from 5, 5 every 35 pixels) have edges one pixel wide: the mark lies three in.
keys Tab Tab Down Down
expect_pixels "the third width focused" \
  "$((DIALOG_X + 16 + 5 + 3)) $((DIALOG_Y + 8 + 5 + 70 + 3)) 000000 row2-focus-mark"
keys space
wait_window_gone 189 238 "pen-width (after a width was chosen by Space)"
# The main window again, the focus back on its cell, which is up.
pixels_of cell C0C0C0 808080 808080
expect_pixels "the main window after the pen-width dialog" "${probes[@]}" \
  "$((CELL_L + 4)) $((CELL_T + 4)) 000000 cell0-focus-mark"

# The colour mixer: Down to its cell, Space; OK is focused; red's last level by Tab Tab End
# Space; Tab three times round to OK (green, blue, OK), Return.
keys Down space
wait_window 211 448 "the colour mixer" || abort "Space did not open the colour mixer"
DIALOG_X=$WIN_X
DIALOG_Y=$WIN_Y
expect_pixels "OK focused in the colour mixer" \
  "$((DIALOG_X + 116)) $((DIALOG_Y + 20)) 000000 ok-focus-frame"
keys Tab Tab End space
# Red's row 19 (at 24, 16 + 21 * 19 of the client area) down: its top-left edge is dark.
expect_pixels "red's last level pressed by Space" \
  "$((DIALOG_X + 24)) $((DIALOG_Y + 16 + 21 * 19)) 202020 red-row19-top-left"
keys Tab Tab Tab
expect_pixels "OK reached by Tab" "$((DIALOG_X + 116)) $((DIALOG_Y + 20)) 000000 ok-focus-frame"
keys Return
wait_window_gone 211 448 "colour mixer (after OK by Return)"
property_cell 1
pixels_of cell C0C0C0 808080 808080
expect_pixels "the main window after the colour mixer" "${probes[@]}" \
  "$((CELL_L + 4)) $((CELL_T + 4)) 000000 cell1-focus-mark"

e2e_finish
