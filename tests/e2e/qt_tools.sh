#!/usr/bin/env bash
# The Qt example (examples/qt_tools) under Xvfb through the real input path: xdotool moves and
# clicks, read back from screenshots. Hover and cursor, the latch of a tool and its group, the
# palette's left and right presses as the preview that Qt draws shows them, and the Bold toggle.
# With QT_SCALE_FACTOR=2 everything is twice as large on the screen. With E2E_A11Y=1 the cells are
# then read and pressed through AT-SPI by a pyatspi client (qt_tools_a11y.py), on a private
# session bus and accessibility bus.
# Usage: qt_tools.sh QT_TOOLS XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
here=$(dirname "$0")
S=${QT_SCALE_FACTOR:-1}
source "$here/e2e_lib.sh"

# Qt says where it keeps its runtime files unless it is given a folder.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
WIN_W=360
WIN_H=200
MAIN_TITLE="Qt tools"

e2e_start_program() {
  "$PROGRAM" >"$work/out" 2>"$work/err" &
  app_pid=$!
  wait_window $((S * WIN_W)) $((S * WIN_H)) "the Qt window" || abort "the Qt window did not show"
  MAIN_X=$WIN_X
  MAIN_Y=$WIN_Y
}

# Screen coordinates of a logical point of the window.
sx() { echo $((MAIN_X + S * $1)); }
sy() { echo $((MAIN_Y + S * $1)); }
# A tool cell N (56 x 48 at (8 + 60 N, 8)) and a palette cell N (26 x 26 at (8 + 30 column,
# 64 + 30 row)): sets L, T, R, B (logical, right and bottom just outside).
tool() { L=$((8 + 60 * $1)) T=8 R=$((L + 56)) B=$((T + 48)); }
swatch() { L=$((8 + 30 * ($1 % 4))) T=$((64 + 30 * ($1 / 4))) R=$((L + 26)) B=$((T + 26)); }
# Probes of the cell last chosen: its face (inside the bevel, outside the focus frame), its top-left and bottom-right
# edges.
face() { echo "$(sx $((L + 2))) $(sy $((T + 2))) $1 $2-face"; }
edges() {
  echo "$(sx "$L") $(sy "$T") $1 $3-top-left"
  echo "$(($(sx "$R") - 1)) $(($(sy "$B") - 1)) $2 $3-bottom-right"
}
middle() { point "$(sx $(((L + R) / 2)))" "$(sy $(((T + B) / 2)))"; }
press() { middle && click "$(sx $(((L + R) / 2)))" "$(sy $(((T + B) / 2)))"; }
# The preview (100 x 112 at (252, 8)): its middle, a point just inside the shape's left edge
# (the bold outline), and its corner (the background).
preview() {
  echo "$(sx 302) $(sy 64) $1 preview-ink"
  echo "$(sx 265) $(sy 64) $2 preview-shape-edge"
  echo "$(sx 255) $(sy 11) $3 preview-background"
}
UP=C0C0C0 DOWN=F0F0F0 SHADOW=808080 LIGHT=FFFFFF DARK=202020

e2e_start
probes=()
tool 0 && probes+=("$(face $DOWN line)")
tool 1 && probes+=("$(face $UP box)")
swatch 0 && probes+=("$(face $DOWN black)")
expect_pixels "the first tool and colour are down" "${probes[@]}" "$(preview 000000 FFFFFF FFFFFF)"

# Hover: the button under the pointer is raised and the pointer is a hand; away, neither.
tool 1
middle
pixels_of edges $LIGHT $DARK box
expect_pixels "box hovered" "${probes[@]}"
[ -n "${E2E_XCURSOR:-}" ] && expect_cursor hand2 "over a tool"
point "$(sx 200)" "$(sy 180)"
pixels_of edges $SHADOW $SHADOW box
expect_pixels "box left" "${probes[@]}"
[ -n "${E2E_XCURSOR:-}" ] && expect_cursor left_ptr "away from the tools"

# A tool latches and lets the other of its group up; the preview draws the box.
tool 1 && press
probes=("$(face $DOWN box)")
tool 0 && probes+=("$(face $UP line)")
expect_pixels "box chosen" "${probes[@]}" "$(preview 000000 000000 FFFFFF)"

# A left press on a colour: the ink. A right press: the background, the ink kept.
swatch 1 && press
expect_pixels "red ink" "$(face $DOWN red)" "$(preview FF0000 FF0000 FFFFFF)"
swatch 2 && middle && xdotool click 3 && last_click=$(date +%s%3N)
probes=("$(face $DOWN green)")
swatch 1 && probes+=("$(face $UP red)")
expect_pixels "green background" "${probes[@]}" "$(preview FF0000 FF0000 00A000)"

# Bold toggles: down with a black outline, up again without.
tool 3 && press
expect_pixels "bold on" "$(face $DOWN bold)" "$(preview FF0000 000000 00A000)"
tool 3 && press
expect_pixels "bold off" "$(face $UP bold)" "$(preview FF0000 FF0000 00A000)"
tool 1
expect_pixels "box still chosen" "$(face $DOWN box)"
e2e_close_main

# Through AT-SPI: Qt's bridge on a private session bus with the accessibility bus and registry
# of at-spi2-core, as the program's own accessibility flow starts them.
if [ -n "$(e2e_a11y_buses_missing)" ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP (accessibility): dbus-daemon, at-spi2-core or python3-pyatspi is not installed"
  e2e_report
  exit
fi
e2e_start_a11y_buses || abort "$a11y_error"
e2e_set_a11y_status IsEnabled true || abort "could not turn accessibility on"
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_start_program
e2e_client "the AT-SPI client's checks (tree in $KEEP/tree.txt)" qt_tools_a11y.py "$app_pid" \
  "$MAIN_X" "$MAIN_Y" "$S" "$KEEP/tree.txt"
# The press through AT-SPI chose the oval: the preview's corner inside the box's place is paper.
tool 2
expect_pixels "oval pressed through AT-SPI" "$(face $DOWN oval)" "$(sx 268) $(sy 24) FFFFFF oval-corner"
e2e_finish
