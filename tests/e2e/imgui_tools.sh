#!/usr/bin/env bash
# The Dear ImGui example on a real X server, through GLFW and Mesa's OpenGL in software: the
# tool row and the palette are our control drawn through ImGui's texture, the preview beside them
# is ImGui's own drawing. Pointer moves and clicks come from xdotool; what the screen shows is
# read back from screenshots. With E2E_SCALE=2 the program runs with --scale 2 and every check
# is in device pixels at twice the logical ones.
# Usage: imgui_tools.sh IMGUI_TOOLS XCLOSE KEEP_DIR
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
SCALE=${E2E_SCALE:-1}
source "$(dirname "$0")/e2e_lib.sh"
export LIBGL_ALWAYS_SOFTWARE=1

WIN_W=500 # logical
WIN_H=260
MAIN_TITLE="imgui tools"

# The program's window replaces the demonstration's: started with --layout, it says where ImGui
# laid the controls out, in device pixels of its window.
e2e_start_program() {
  local args=(--layout)
  [ "$SCALE" != 1 ] && args+=(--scale "$SCALE")
  "$PROGRAM" "${args[@]}" >"$work/out" 2>"$work/err" &
  app_pid=$!
  wait_window $((SCALE * WIN_W)) $((SCALE * WIN_H)) "the ImGui window" ||
    abort "the program did not show its window"
  MAIN_X=$WIN_X
  MAIN_Y=$WIN_Y
  for _ in $(seq 50); do grep -q '^preview ' "$work/out" && break; sleep 0.1; done
  local name x y
  while read -r name x y; do
    case $name in
      tools) TOOLS_X=$((MAIN_X + x)) TOOLS_Y=$((MAIN_Y + y)) ;;
      palette) PALETTE_X=$((MAIN_X + x)) PALETTE_Y=$((MAIN_Y + y)) ;;
      reset) RESET_X=$((MAIN_X + x)) RESET_Y=$((MAIN_Y + y)) ;;
      preview) PREVIEW_X=$((MAIN_X + x)) PREVIEW_Y=$((MAIN_Y + y)) ;;
    esac
  done <"$work/out"
  [ -n "${PREVIEW_X:-}" ] && [ -n "${TOOLS_X:-}" ] && [ -n "${PALETTE_X:-}" ] ||
    abort "the program did not say where its controls lie: $(head -c 500 "$work/out")"
}

# Cells, in device pixels on the screen. The tool row: 56 x 44 cells every 60 pixels inside a
# border of 6; the palette: 24 x 24 cells every 27 pixels, 8 to a row, inside a border of 6.
tool_cell() {
  CL=$((TOOLS_X + SCALE * (6 + 60 * $1)))
  CT=$((TOOLS_Y + SCALE * 6))
  CW=56 CH=44
}
colour_cell() {
  CL=$((PALETTE_X + SCALE * (6 + 27 * ($1 % 8))))
  CT=$((PALETTE_Y + SCALE * (6 + 27 * ($1 / 8))))
  CW=24 CH=24
}
# The probes of the last cell's look: its outer edges and its face beside them.
look() {
  local what=$1 top_left=$2 bottom_right=$3 face=$4
  echo "$CL $CT $top_left $what-top-left"
  echo "$((CL + SCALE * CW - 1)) $((CT + SCALE * CH - 1)) $bottom_right $what-bottom-right"
  echo "$((CL + 2 * SCALE)) $((CT + 2 * SCALE)) $face $what-face"
}
up() { look "$1" 808080 808080 C0C0C0; }
hot() { look "$1" FFFFFF 202020 C0C0C0; }
down() { look "$1" 202020 FFFFFF F0F0F0; }
middle() { echo $((CL + SCALE * CW / 2)) $((CT + SCALE * CH / 2)); }

# The preview, 160 x 160 logical: the shape spans (30, 30) to (130, 130). Its middle shows the
# fill (white when not filled); its left edge's middle the rectangle's outline; a point near the
# top-left corner of that span lies inside a rectangle or a triangle's box but outside an ellipse.
preview() {
  local fill=$1 corner=$2 p=("$PREVIEW_X" "$PREVIEW_Y")
  echo "$((p[0] + SCALE * 80)) $((p[1] + SCALE * 80)) $fill preview-middle"
  echo "$((p[0] + SCALE * 36)) $((p[1] + SCALE * 36)) $corner preview-near-the-corner"
  echo "$((p[0] + SCALE * 2)) $((p[1] + SCALE * 2)) FFFFFF preview-background"
}
outline() { echo "$((PREVIEW_X + SCALE * 30)) $((PREVIEW_Y + SCALE * 80)) $1 preview-outline"; }
probes_of() {
  probes=()
  local f
  for f in "$@"; do
    mapfile -t -O "${#probes[@]}" probes < <(eval "$f")
  done
}

e2e_start

# The program draws one frame per wake-up, and ImGui's backend shows the cursor a frame asked for
# at the start of the next one, so the program must draw that frame itself: the cursor checks
# only look (e2e_lib.sh reads the shapes before the program starts).

# At the start: Rect and Filled down in their two groups, red down in the palette, and the
# preview a red rectangle with a black outline.
probes_of "tool_cell 1; down rect" "tool_cell 2; up ellipse" "tool_cell 4; down filled" \
  "colour_cell 0; down red" "colour_cell 5; up blue" "preview FF0000 FF0000" "outline 000000"
expect_pixels "the start" "${probes[@]}"

# At scale 2 the texture has the device's pixels: the caption's glyphs are drawn at twice the size,
# not the logical pixels enlarged, whose every 2 x 2 block would be one colour.
if [ "$SCALE" = 2 ]; then
  tool_cell 2
  convert "$work/shot.png" -crop "96x32+$((CL + 8))+$((CT + 52))" +repage "$work/caption.png"
  convert "$work/caption.png" -sample 50% -sample 200% "$work/blocks.png"
  differ=$(compare -metric AE "$work/caption.png" "$work/blocks.png" null: 2>&1)
  [ "${differ%% *}" -gt 20 ] 2>/dev/null ||
    fail "the Ellipse caption is the logical pixels enlarged ($differ pixels differ from 2 x 2 blocks)"
fi

# Hover: blue under the pointer is highlighted and shows in the preview at once, with the hand.
colour_cell 5
point $(middle)
probes_of "colour_cell 5; hot blue" "colour_cell 0; down red" "preview 0000FF 0000FF"
expect_pixels "blue under the pointer" "${probes[@]}"
[ -n "${E2E_XCURSOR:-}" ] && expect_cursor hand2 "over blue"

# Leave: the pointer on ImGui's own window beside the controls.
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "colour_cell 5; up blue" "preview FF0000 FF0000"
expect_pixels "the pointer off the palette" "${probes[@]}"
[ -n "${E2E_XCURSOR:-}" ] && expect_cursor left_ptr "off the palette"

# Latch: green pressed stays down after the pointer leaves, red goes up.
colour_cell 3
click $(middle)
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "colour_cell 3; down green" "colour_cell 0; up red" "preview 00FF00 00FF00"
expect_pixels "green latched" "${probes[@]}"

# Groups: Ellipse lets Rect up and leaves Filled, of the other group, down.
tool_cell 2
click $(middle)
probes_of "tool_cell 2; down ellipse" "tool_cell 1; up rect" "tool_cell 4; down filled" \
  "preview 00FF00 FFFFFF"
expect_pixels "the ellipse chosen" "${probes[@]}"

# The toggle: a click lets Filled up (the preview is not filled any more), the next one presses
# it again.
tool_cell 4
click $(middle)
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "tool_cell 4; up filled" "tool_cell 2; down ellipse" "preview FFFFFF FFFFFF"
expect_pixels "Filled let up" "${probes[@]}"
tool_cell 4
click $(middle)
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "tool_cell 4; down filled" "preview 00FF00 FFFFFF"
expect_pixels "Filled pressed again" "${probes[@]}"

# Keys: a click on Line gives the row ImGui's focus; Right then Space press the next tool, Rect.
tool_cell 0
click $(middle)
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "tool_cell 0; down line"
expect_pixels "the line chosen" "${probes[@]}"
xdotool key Right
xdotool key space
probes_of "tool_cell 1; down rect" "tool_cell 0; up line" "preview 00FF00 00FF00" "outline 000000"
expect_pixels "Rect pressed by the keys" "${probes[@]}"

# The right button chooses the outline: blue's press goes to the outline, and the handler presses
# the fill's cell, green, again.
colour_cell 5
point $(middle)
sleep 0.2
xdotool click 3
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "colour_cell 5; up blue" "colour_cell 3; down green" "preview 00FF00 00FF00" \
  "outline 0000FF"
expect_pixels "blue chosen by the right button" "${probes[@]}"

# ImGui's own button beside ours: Reset presses Rect and red from outside the controls' input,
# lets Filled up and the outline black again.
click $((RESET_X + SCALE * 10)) $((RESET_Y + SCALE * 8))
point $((MAIN_X + SCALE * 490)) $((MAIN_Y + SCALE * 250))
probes_of "tool_cell 1; down rect" "tool_cell 4; up filled" "colour_cell 0; down red" \
  "colour_cell 3; up green" "preview FFFFFF FFFFFF" "outline 000000"
expect_pixels "Reset" "${probes[@]}"

e2e_finish
