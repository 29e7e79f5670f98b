#!/usr/bin/env bash
# The colour mixer on a real X server: opened from the property column beside it, the preview
# follows the hovered level, pressed levels are committed and handed back by OK, and the next
# showing shows them pressed with their mix.
# Usage: colour_mixer.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
source "$(dirname "$0")/e2e_lib.sh"

DIALOG_W=211
DIALOG_H=448

e2e_start

property_cell 1

# Level row n of channel c (0 red, 1 green, 2 blue): the columns are at x 24, 48 and 72 of the
# dialog's client area, y 16, with 20 x 19 cells every 21 pixels.
level() {
  LL=$((DIALOG_X + 24 + 24 * $1))
  LT=$((DIALOG_Y + 16 + 21 * $2))
}
# A level row's edges and the intensity shown on its face.
level_look() {
  local c=$1 n=$2 top_left=$3 bottom_right=$4 face=$5
  level "$c" "$n"
  echo "$LL $LT $top_left channel$c-row$n-top-left"
  echo "$((LL + 19)) $((LT + 18)) $bottom_right channel$c-row$n-bottom-right"
  echo "$((LL + 10)) $((LT + 9)) $face channel$c-row$n-face"
}
# The preview box (at 112, 176, 89 x 57): a black frame around the colour.
preview() {
  local colour=$1 l=$((DIALOG_X + 112)) t=$((DIALOG_Y + 176))
  local r=$((l + 88)) b=$((t + 56))
  echo "$l $t 000000 preview-frame-top-left"
  echo "$r $b 000000 preview-frame-bottom-right"
  echo "$((l + 1)) $((t + 1)) $colour preview-inside-top-left"
  echo "$((r - 1)) $((b - 1)) $colour preview-inside-bottom-right"
  echo "$((l + 44)) $((t + 28)) $colour preview-middle"
  echo "$((l - 1)) $((t - 1)) F0F0F0 outside-the-preview"
}
hover_level() {
  level "$1" "$2"
  point $((LL + 10)) $((LT + 9))
}
click_level() {
  level "$1" "$2"
  click $((LL + 10)) $((LT + 9))
}

# First showing: nothing pressed, every level shows its intensity, the preview is black, and the
# cell stays pressed meanwhile.
open_dialog "the colour mixer" 114 112
all=()
pixels_of level_look 0 19 808080 808080 FF0000; all+=("${probes[@]}")
pixels_of level_look 1 9 808080 808080 00B000; all+=("${probes[@]}")
pixels_of level_look 2 3 808080 808080 000060; all+=("${probes[@]}")
pixels_of preview 000000; all+=("${probes[@]}")
pixels_of cell F0F0F0 202020 FFFFFF; all+=("${probes[@]}")
expect_pixels "first showing" "${all[@]}"

# Hovering a level previews its intensity mixed with the committed others. The level and the
# preview are put as two rectangles: a screenshot may come between them, so both are awaited.
hover_level 2 3
pixels_of preview 000060
hovered=("${probes[@]}")
pixels_of level_look 2 3 FFFFFF 202020 000060
expect_pixels "blue row 3 under the pointer" "${hovered[@]}" "${probes[@]}"

# Leaving the column shows the committed mix again.
point $((DIALOG_X + 150)) $((DIALOG_Y + 300))
pixels_of preview 000000
expect_pixels "the pointer off the columns" "${probes[@]}"

# Red row 19, then green row 9: the preview shows their mix.
click_level 0 19
pixels_of preview FF0000
expect_pixels "red row 19 pressed" "${probes[@]}"
click_level 1 9
all=()
pixels_of preview FFB000; all+=("${probes[@]}")
pixels_of level_look 0 19 202020 FFFFFF FF0000; all+=("${probes[@]}")
pixels_of level_look 1 9 202020 FFFFFF 00B000; all+=("${probes[@]}")
expect_pixels "green row 9 pressed" "${all[@]}"

# OK (at 112, 16, 75 x 25) closes the dialog and the cell comes up again.
click $((DIALOG_X + 149)) $((DIALOG_Y + 28))
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after OK)"
pixels_of cell C0C0C0 808080 808080
expect_pixels "the cell after OK" "${probes[@]}"

# The next showing opens as it was left.
open_dialog "the colour mixer" 114 112
all=()
pixels_of preview FFB000; all+=("${probes[@]}")
pixels_of level_look 0 19 202020 FFFFFF FF0000; all+=("${probes[@]}")
pixels_of level_look 1 9 202020 FFFFFF 00B000; all+=("${probes[@]}")
pixels_of level_look 2 0 808080 808080 000000; all+=("${probes[@]}")
pixels_of level_look 0 0 808080 808080 000000; all+=("${probes[@]}")
pixels_of level_look 1 0 808080 808080 000000; all+=("${probes[@]}")
expect_pixels "second showing" "${all[@]}"

# "cancel" (at 112, 48, 75 x 25) closes it and the cell comes up again.
click $((DIALOG_X + 149)) $((DIALOG_Y + 60))
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after cancel)"
pixels_of cell C0C0C0 808080 808080
expect_pixels "the cell after cancel" "${probes[@]}"

e2e_finish
