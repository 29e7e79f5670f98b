#!/usr/bin/env bash
# The program on a dense screen (Xft.dpi 192 on a 3840 x 2160 server): it chooses scale 2 by
# itself (or KIV_SCALE=2 chooses it on a server without the resource), so every window is twice
# its logical size and placed at twice its logical position; the pointer over a button's device
# pixels reaches that button (positions divided by two, rounded down at the edge of its hit
# area); both dialogs open beside the main window at twice their offsets and answer clicks, also
# after the window was moved from outside; the icon is 64 pixels.
# Usage: dense_screen.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
SCREEN_W=3840
SCREEN_H=2160
# XFT_DPI set and empty gives the server no resource: the run then has KIV_SCALE=2 instead.
XFT_DPI=${XFT_DPI-192}
S=2
source "$(dirname "$0")/e2e_lib.sh"

# The X window id of the program's visible window of W x H device pixels.
window_id() {
  windows | awk -v w="$1" -v h="$2" '$4 == w && $5 == h { print $1; exit }'
}

# Tool button n of the tool row (logical: at 13 + 105 n, 13, 100 x 40) in device pixels.
tool() {
  L=$((MAIN_X + S * (13 + 105 * $1)))
  T=$((MAIN_Y + S * 13))
  R=$((L + S * 100 - 1))
  B=$((T + S * 40 - 1))
  CX=$((L + S * 50))
  CY=$((T + S * 20))
}
# A tool button's look: each one-pixel ring of its bevel is S device pixels wide.
look() {
  local n=$1 face=$2 top_left=$3 bottom_right=$4 what=$5
  tool "$n"
  echo "$L $T $top_left $what-outer-ring-top-left"
  echo "$((L + S - 1)) $((T + S - 1)) $top_left $what-outer-ring-inner-pixel"
  echo "$((L + S)) $((T + S)) $top_left $what-inner-ring-top-left"
  echo "$R $B $bottom_right $what-outer-ring-bottom-right"
  echo "$((R - S)) $((B - S)) $bottom_right $what-inner-ring-bottom-right"
  echo "$((L + 4 * S)) $((T + 4 * S)) $face $what-face"
}
up() { look "$1" C0C0C0 808080 808080 "$2"; }
hot() { look "$1" C0C0C0 FFFFFF 202020 "$2"; }
down() { look "$1" F0F0F0 202020 FFFFFF "$2"; }
# All tools up but the given one, which has the given look.
tools_with() {
  local which=$1 how=$2 n
  for n in 0 1 2 3 4 5 6; do
    if [ "$n" = "$which" ]; then "$how" "$n" "tool$n"; else up "$n" "tool$n"; fi
  done
}

e2e_start

main=$(window_id $((S * MAIN_W)) $((S * MAIN_H)))
icon=$(xprop -id "$main" _NET_WM_ICON 2>&1 | head -n 3)
grep -q "Icon (64 x 64)" <<<"$icon" || fail "the main window's first icon is not 64 x 64: $icon"

pixels_of tools_with none up
expect_pixels "the tools at rest" "${probes[@]}"

# Over tool 1: its centre in device pixels hovers it, and only it.
tool 1
point "$CX" "$CY"
pixels_of tools_with 1 hot
expect_pixels "tool 1 under the pointer" "${probes[@]}"
# The button answers from its third logical pixel on (inside its two-pixel edge): 3 S device
# pixels into it, and not on the device pixel before, which is the last one of logical pixel 2.
point $((L + 3 * S - 1)) "$CY"
pixels_of tools_with none up
expect_pixels "the pointer on the last device pixel before the hit area of tool 1" "${probes[@]}"
point $((L + 3 * S)) "$CY"
pixels_of tools_with 1 hot
expect_pixels "the pointer on the first device pixel of the hit area of tool 1" "${probes[@]}"

# Pressing "line" (tool 2) latches it.
tool 2
click "$CX" "$CY"
pixels_of tools_with 2 down
expect_pixels "'line' pressed" "${probes[@]}"

# The pen-width dialog, 189 x 238, at the main window + (104, 82); "cancel" (at 88, 40, 75 x 25)
# closes it.
DIALOG_W=189
DIALOG_H=238
property_cell 0
open_dialog "the pen-width dialog" 104 82
pixels_of cell F0F0F0 202020 FFFFFF
expect_pixels "the pen-width cell pressed while its dialog is shown" "${probes[@]}"
click $((DIALOG_X + S * 125)) $((DIALOG_Y + S * 52))
wait_window_gone $((S * DIALOG_W)) $((S * DIALOG_H)) "pen-width (after cancel)"

# The colour mixer, 211 x 448, at the main window + (114, 112): red row 19 (the red column at 24,
# 16 of its client area, rows every 21 pixels) shows in the preview (at 112, 176, 89 x 57); its
# close box ends it.
DIALOG_W=211
DIALOG_H=448
property_cell 1
open_dialog "the colour mixer" 114 112
click $((DIALOG_X + S * (24 + 10))) $((DIALOG_Y + S * (16 + 21 * 19 + 9)))
expect_pixels "red row 19 pressed" \
  "$((DIALOG_X + S * 156)) $((DIALOG_Y + S * 204)) FF0000 preview-middle" \
  "$((DIALOG_X + S * 112)) $((DIALOG_Y + S * 176)) 000000 preview-frame-top-left"
"$XCLOSE" colormixer || fail "xclose found no colour mixer"
wait_window_gone $((S * DIALOG_W)) $((S * DIALOG_H)) "colour mixer (after its close box)"

# Moved from outside to (200, 100) in device pixels, (100, 50) logical: the dialog opens beside
# the new position.
xdotool windowmove --sync "$main" 200 100
wait_window $((S * MAIN_W)) $((S * MAIN_H)) "the moved main window"
[ "$WIN_X,$WIN_Y" = "200,100" ] || fail "the main window is at ($WIN_X,$WIN_Y) after the move"
MAIN_X=200
MAIN_Y=100
DIALOG_W=189
DIALOG_H=238
property_cell 0
open_dialog "the pen-width dialog after the move" 104 82
"$XCLOSE" penwidth || fail "xclose found no pen-width dialog"
wait_window_gone $((S * DIALOG_W)) $((S * DIALOG_H)) "pen-width (after its close box)"

e2e_finish
