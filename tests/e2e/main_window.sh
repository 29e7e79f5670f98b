#!/usr/bin/env bash
# The main window of the demonstration on a real X server: hovering a tool button (its look and
# the hand cursor), latching two tools in turn, the information panel, and the end of the
# program when the window is closed.
# Usage: main_window.sh ARRAYBUTTON XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
source "$(dirname "$0")/e2e_lib.sh"

e2e_start

# Tool button n of the tool row (at 8, 8 in the client area, cells 100 x 40 from 5, 5, every
# 105 pixels) as screen coordinates: its left, top, right and bottom pixels and its centre.
tool() {
  L=$((MAIN_X + 13 + 105 * $1))
  T=$((MAIN_Y + 13))
  R=$((L + 99))
  B=$((T + 39))
  CX=$((L + 50))
  CY=$((T + 20))
}
# The pixels of a tool button drawn in one look: its two edge rings and a bit of its face that
# neither caption nor pictogram covers.
look() {
  local n=$1 face=$2 top_left=$3 bottom_right=$4 what=$5
  tool "$n"
  echo "$L $T $top_left $what-outer-top-left"
  echo "$((L + 1)) $((T + 1)) $top_left $what-inner-top-left"
  echo "$R $B $bottom_right $what-outer-bottom-right"
  echo "$((R - 1)) $((B - 1)) $bottom_right $what-inner-bottom-right"
  echo "$((L + 4)) $((T + 4)) $face $what-face"
}
up() { look "$1" C0C0C0 808080 808080 "$2"; }
hot() { look "$1" C0C0C0 FFFFFF 202020 "$2"; }
down() { look "$1" F0F0F0 202020 FFFFFF "$2"; }
# The dark ink of a tool button's caption, inside its edges.
caption_ink() {
  tool "$1"
  ink $((L + 3)) $((T + 3)) 94 34
}

# The pointer has rested over the main window since before it opened (Xvfb starts it in the
# middle of the screen): with no move to react to, the window shows the arrow that the program
# gave it itself, which the X11 backend does only after the first frame.
read -r px py < <(xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/')
if [ "$px" -ge "$MAIN_X" ] && [ "$px" -lt $((MAIN_X + S * MAIN_W)) ] &&
  [ "$py" -ge "$MAIN_Y" ] && [ "$py" -lt $((MAIN_Y + S * MAIN_H)) ]; then
  expect_cursor left_ptr "the pointer resting over the main window since its start"
else
  fail "the pointer at ($px,$py) is not over the main window, which this check needs"
fi

# At rest every tool is up with a regular caption.
all=()
for n in 0 1 2 3 4 5 6; do pixels_of up "$n" "tool$n"; all+=("${probes[@]}"); done
expect_pixels "the tools at rest" "${all[@]}"
load_regular=$(caption_ink 0)
line_regular=$(caption_ink 2)
circle_regular=$(caption_ink 3)
[ "$load_regular" -gt 50 ] || fail "the caption 'load' has only $load_regular dark pixels"

# The information panel: a maroon frame on its outermost pixels around a pale yellow field, with
# black text at (20, 20) and (20, 50).
px0=$((MAIN_X + 120))
py0=$((MAIN_Y + 72))
px1=$((px0 + 624))
py1=$((py0 + 499))
check_pixels "$px0 $py0 800000 panel-frame-top-left" "$px1 $py1 800000 panel-frame-bottom-right" \
  "$((px0 + 300)) $py0 800000 panel-frame-top" "$px0 $((py0 + 300)) 800000 panel-frame-left" \
  "$((px0 + 1)) $((py0 + 1)) FFFFE0 panel-field-top-left" \
  "$((px1 - 1)) $((py1 - 1)) FFFFE0 panel-field-bottom-right" \
  "$((px0 + 400)) $((py0 + 300)) FFFFE0 panel-field" \
  "$((px0 - 1)) $py0 F0F0F0 left-of-the-panel" "$((px1 + 1)) $py1 F0F0F0 right-of-the-panel" ||
  fail "the information panel: $mismatch"
text_ink=$(ink $((px0 + 20)) $((py0 + 20)) 400 60)
[ "$text_ink" -gt 500 ] || fail "the panel's text has only $text_ink dark pixels, expected over 500"

# Hovering "load" highlights it and makes its caption bold.
tool 0
point "$CX" "$CY"
pixels_of hot 0 load
expect_pixels "'load' under the pointer" "${probes[@]}"
expect_cursor hand2 "the pointer over 'load'"
load_bold=$(caption_ink 0)
echo "caption ink of 'load': $load_regular at rest, $load_bold under the pointer"
[ "$load_bold" -gt "$load_regular" ] ||
  fail "the caption 'load' under the pointer has $load_bold dark pixels, expected more than the $load_regular at rest"
# Its fonts, regular and bold, are all in the alias table: found without fontconfig, which is
# then never loaded.
if [ -e /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] &&
  [ -e /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf ]; then
  grep -q libfontconfig "/proc/$app_pid/maps" && fail "the program loaded fontconfig for its own fonts"
fi

# Leaving it puts it back as it was.
point $((MAIN_X + 400)) $((MAIN_Y + 400))
pixels_of up 0 load
expect_pixels "'load' after the pointer left" "${probes[@]}"
expect_cursor left_ptr "the pointer off the tools"
ink_now=$(caption_ink 0)
[ "$ink_now" = "$load_regular" ] ||
  fail "the caption 'load' after the pointer left has $ink_now dark pixels, expected $load_regular"

# Pressing "line" latches it with a bold caption.
tool 2
click "$CX" "$CY"
pixels_of down 2 line
expect_pixels "'line' pressed" "${probes[@]}"
ink_now=$(caption_ink 2)
[ "$ink_now" -gt "$line_regular" ] ||
  fail "the caption 'line' pressed has $ink_now dark pixels, expected more than $line_regular"

# Pressing "circle" latches it and releases "line".
tool 3
click "$CX" "$CY"
pixels_of down 3 circle
probes_circle=("${probes[@]}")
pixels_of up 2 line
expect_pixels "'circle' pressed after 'line'" "${probes_circle[@]}" "${probes[@]}"
ink_now=$(caption_ink 2)
[ "$ink_now" = "$line_regular" ] ||
  fail "the caption 'line' released has $ink_now dark pixels, expected $line_regular as at rest"
ink_now=$(caption_ink 3)
[ "$ink_now" -gt "$circle_regular" ] ||
  fail "the caption 'circle' pressed has $ink_now dark pixels, expected more than $circle_regular"
all=()
for n in 0 1 4 5 6; do pixels_of up "$n" "tool$n"; all+=("${probes[@]}"); done
check_pixels "${all[@]}" || fail "the other tools after two presses: $mismatch"

# The pointer leaving the pressed button changes nothing.
point $((MAIN_X + 400)) $((MAIN_Y + 400))
sleep 0.3
pixels_of down 3 circle
expect_pixels "'circle' pressed after the pointer left" "${probes[@]}"

e2e_finish
