#!/usr/bin/env bash
# The GTK example (examples/gtk_tools) on a real X server, driven through the server like a user:
# the hover of a tool, the latching shapes of one group, the Fill toggle, the Swap push button,
# a colour picked with the left button and one with the right, each read back from screenshots
# of our grids and of the preview that GTK draws with cairo. GDK_SCALE=2 runs it at scale 2;
# GSK_RENDERER=gl through GTK's GL renderer (software Mesa here) instead of its Cairo renderer.
# Usage: gtk_tools.sh GTK_TOOLS XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
source "$(dirname "$0")/e2e_lib.sh"

export GDK_BACKEND=x11 GSK_RENDERER=${GSK_RENDERER:-cairo}
S=${GDK_SCALE:-1}

# The program says where its grids and the preview lie in its surface (logical pixels) once it
# is laid out; on the screen they are S times that from the window's corner.
e2e_start_program() {
  "$PROGRAM" >"$work/out" 2>"$work/err" &
  app_pid=$!
  local layout=
  for _ in $(seq 100); do
    layout=$(grep -m1 '^layout ' "$work/out")
    [ -n "$layout" ] && break
    sleep 0.1
  done
  [ -n "$layout" ] || abort "the program reported no layout: $(head -c 2000 "$work/err")"
  local scale
  read -r _ _ scale _ TOOLS_X TOOLS_Y _ _ _ PAL_X PAL_Y _ _ _ PRE_X PRE_Y PRE_W PRE_H <<<"$layout"
  [ "$scale" = "$S" ] || fail "the widgets run at scale $scale, not $S"
  local id
  id=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
  [ -n "$id" ] || abort "no visible window of the program"
  WIN_X=$(xwininfo -id "$id" | awk '/Absolute upper-left X:/ { print $NF }')
  WIN_Y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y:/ { print $NF }')
}

# Screen position of a logical point of the surface.
sx() { echo $((WIN_X + S * $1)); }
sy() { echo $((WIN_Y + S * $1)); }

# Probes of a tool cell (n, look): the tools grid has a border of 4 and 54 x 40 cells 58 apart.
# Looks: flat (grey edges), hot (white top-left), down (dark top-left, light face).
tool() {
  local n=$1 look=$2 l t
  l=$((TOOLS_X + 4 + 58 * n)) t=$((TOOLS_Y + 4))
  cell_probes "tool$n" "$l" "$t" "$look"
}
# Probes of a palette cell: a border of 4 and 24 x 24 cells 26 apart, eight to a row.
swatch() {
  local n=$1 look=$2 l t
  l=$((PAL_X + 4 + 26 * (n % 8))) t=$((PAL_Y + 4 + 26 * (n / 8)))
  cell_probes "colour$n" "$l" "$t" "$look"
}
cell_probes() {
  local name=$1 l=$2 t=$3 edge face
  case $4 in
    flat) edge=808080 face=C0C0C0 ;;
    hot) edge=FFFFFF face=C0C0C0 ;;
    down) edge=202020 face=F0F0F0 ;;
  esac
  echo "$(sx "$l") $(sy "$t") $edge $name-$4-edge"
  echo "$(sx $((l + 2))) $(sy $((t + 2))) $face $name-$4-face"
}
# The preview: the paper in its corner, the shape's left edge (a box or an oval; a line leaves
# the paper there) and its middle (ink when filled, and on the line, which crosses it).
preview() {
  local paper=$1 edge=$2 middle=$3
  echo "$(sx $((PRE_X + 3))) $(sy $((PRE_Y + 3))) $paper preview-paper"
  echo "$(sx $((PRE_X + PRE_W / 5 + 1))) $(sy $((PRE_Y + PRE_H / 2))) $edge preview-shape-edge"
  echo "$(sx $((PRE_X + PRE_W / 2))) $(sy $((PRE_Y + PRE_H / 2))) $middle preview-middle"
}
# The colour a palette cell shows in its middle (red and blue the right way round).
swatch_colour() {
  echo "$(sx $((PAL_X + 4 + 26 * ($1 % 8) + 12))) $(sy $((PAL_Y + 4 + 26 * ($1 / 8) + 12))) $2 colour$1-swatch"
}
# Points inside a cell, for the pointer.
tool_at() { sx $((TOOLS_X + 4 + 58 * $1 + 27)); }
tool_y() { sy $((TOOLS_Y + 24)); }
swatch_at() { sx $((PAL_X + 4 + 26 * ($1 % 8) + 12)); }
swatch_y() { sy $((PAL_Y + 4 + 26 * ($1 / 8) + 12)); }

# Waits for a line of the program's output.
expect_output() {
  for _ in $(seq 50); do
    grep -qx "$1" "$work/out" && return 0
    sleep 0.1
  done
  fail "the program did not report '$1'; it said: $(grep -v '^layout' "$work/out" | tr '\n' ';')"
}

e2e_start

# At the start: Line is down, the others up; black ink on white paper, a line.
mapfile -t probes < <(tool 0 down; tool 1 flat; tool 3 flat; swatch 3 flat; swatch_colour 3 FF0000
                      swatch_colour 9 0000FF; preview FFFFFF FFFFFF 000000)
expect_pixels "the first frame" "${probes[@]}"

# Hover: the tool under the pointer is drawn hot, with the hand cursor, the arrow again over the
# grid's frame, and flat again when the pointer goes on to GTK's preview.
point "$(tool_at 1)" "$(tool_y)"
mapfile -t probes < <(tool 1 hot; tool 0 down)
expect_pixels "Box hovered" "${probes[@]}"
[ -n "${E2E_XCURSOR:-}" ] && expect_cursor hand2 "over a tool"
point "$(sx $((TOOLS_X + 1)))" "$(sy $((TOOLS_Y + 1)))"
mapfile -t probes < <(tool 1 flat)
expect_pixels "Box left for the frame" "${probes[@]}"
[ -n "${E2E_XCURSOR:-}" ] && expect_cursor left_ptr "over the frame"
point "$(tool_at 1)" "$(tool_y)"
mapfile -t probes < <(tool 1 hot)
expect_pixels "Box hovered again" "${probes[@]}"
point "$(sx $((PRE_X + 10)))" "$(sy $((PRE_Y + 10)))"
mapfile -t probes < <(tool 1 flat)
expect_pixels "Box left for the preview" "${probes[@]}"

# Latch and groups: Oval goes down and lets Line up; the preview draws an oval.
click "$(tool_at 2)" "$(tool_y)"
expect_output "Oval: shape=Oval fill=0 pen=000000 paper=FFFFFF"
mapfile -t probes < <(tool 2 down; tool 0 flat; preview FFFFFF 000000 FFFFFF)
expect_pixels "Oval chosen" "${probes[@]}"

# The toggle: Fill stays down, in a group of its own (Oval stays down too), and fills the oval;
# a second click lets it up.
click "$(tool_at 3)" "$(tool_y)"
expect_output "Fill: shape=Oval fill=1 pen=000000 paper=FFFFFF"
point "$(sx $((PRE_X + 10)))" "$(sy $((PRE_Y + 10)))"
mapfile -t probes < <(tool 3 down; tool 2 down; preview FFFFFF 000000 000000)
expect_pixels "Fill on" "${probes[@]}"
click "$(tool_at 3)" "$(tool_y)"
expect_output "Fill: shape=Oval fill=0 pen=000000 paper=FFFFFF"
point "$(sx $((PRE_X + 10)))" "$(sy $((PRE_Y + 10)))"
mapfile -t probes < <(tool 3 flat; tool 2 down; preview FFFFFF 000000 FFFFFF)
expect_pixels "Fill off" "${probes[@]}"

# The left button picks the pen (red, colour 3), the right button the paper (green, colour 6):
# the second cell goes down and lets the first up, as one group.
click "$(swatch_at 3)" "$(swatch_y 3)"
expect_output "pen: shape=Oval fill=0 pen=FF0000 paper=FFFFFF"
mapfile -t probes < <(swatch 3 down; preview FFFFFF FF0000 FFFFFF)
expect_pixels "red pen" "${probes[@]}"
sleep 0.6
point "$(swatch_at 6)" "$(swatch_y 6)"
xdotool click 3
last_click=$(date +%s%3N)
expect_output "paper: shape=Oval fill=0 pen=FF0000 paper=00FF00"
mapfile -t probes < <(swatch 6 down; swatch 3 flat; preview 00FF00 FF0000 00FF00)
expect_pixels "green paper" "${probes[@]}"

# The push button: down while held, up when let go, and only then swaps pen and paper.
sleep 0.6
point "$(tool_at 4)" "$(tool_y)"
xdotool mousedown 1
mapfile -t probes < <(tool 4 down; preview 00FF00 FF0000 00FF00)
expect_pixels "Swap held" "${probes[@]}"
xdotool mouseup 1
last_click=$(date +%s%3N)
expect_output "Swap: shape=Oval fill=0 pen=00FF00 paper=FF0000"
point "$(sx $((PRE_X + 10)))" "$(sy $((PRE_Y + 10)))"
mapfile -t probes < <(tool 4 flat; preview FF0000 00FF00 FF0000)
expect_pixels "Swap let go" "${probes[@]}"

# Closed as a window manager closes it: the program ends with 0 and has said nothing amiss.
e2e_close_window "gtk tools"
grep -E "CRITICAL|WARNING|KivGtkArrayBtn" "$work/err" && fail "the program logged errors"
e2e_report
