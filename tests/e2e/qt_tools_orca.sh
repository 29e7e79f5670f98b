#!/usr/bin/env bash
# The Qt example (examples/qt_tools) heard through Orca, the screen reader, as a blind user hears
# it: Qt's own accessibility bridge, turned on by the desktop's setting alone (no Qt variable), in
# a window that twm makes active, driven by keys. Orca hears the window and its first tool when it
# opens, each cell by name and checked state as the arrows reach it, "selected" when Space latches
# one, and the palette when Tab reaches it; its debug log finds the active window all along.
# (orca_lib.sh starts the buses, speech and Orca.)
# Usage: qt_tools_orca.sh QT_TOOLS XCLOSE KEEP_DIR; exits 77 (skipped) only when the packages are
# missing.
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
here=$(dirname "$0")
# Qt announces focus only in the active window, which the window manager gives.
export E2E_WM=twm
source "$here/e2e_lib.sh"
MAIN_TITLE="Qt tools"

e2e_start_program() {
  "$PROGRAM" >"$work/out" 2>"$work/err" &
  app_pid=$!
  wait_window 360 200 "the Qt window" || abort "the Qt window did not show"
  MAIN_X=$WIN_X
  MAIN_Y=$WIN_Y
}
source "$here/orca_lib.sh"

hear "screen reader on" "Orca's greeting at its start" || abort "Orca said nothing"

# twm gives the keyboard to the window under the pointer, away from the cells.
log_start=$(wc -l <"$orca_log")
mark
e2e_launch_program
point $((MAIN_X + 300)) $((MAIN_Y + 180))
hear "qt tools" "the window at the start"
hear "tools tool bar" "the tool row at the start"
hear "^line" "the first tool, focused at the start"
hear "^selected radio button" "the first tool's latch"

# The arrows move the focus along the row: each cell by name and state.
keys Right
hear "^box" "the tool 'box' focused"
hear "not selected radio button" "the tool 'box' up"
keys space
hear "^selected" "the tool 'box' latched by Space"

# Tab reaches the palette, whose cells say what their buttons do.
keys Tab
hear "colours panel" "the palette reached by Tab"
hear "^black" "the palette's first colour"
keys Right
hear "^red" "the colour 'red' focused"
hear "left: shape, right: background" "the colour's description"

e2e_close_main
stop_orca
orca_check_log "$log_start" qt_tools
e2e_report
