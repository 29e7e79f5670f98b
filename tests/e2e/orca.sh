#!/usr/bin/env bash
# The program heard through Orca, the screen reader, on a real X server: a private D-Bus session,
# the AT-SPI bus with the screen reader enabled on it, speech-dispatcher whose only voice appends
# each spoken text to a file, and Orca speaking through it. The program runs with KIV_KEYBOARD=1
# and is driven by keys alone, as a blind user drives it; each expectation is a phrase searched in
# what Orca said, within a bounded wait.
#
# Orca hears the main window when the program starts, each tool, cell and width as the focus comes
# to it and "pressed" when Space presses it, each dialog as it opens and OK reached by Tab, the
# main window again after each dialog; its debug log shows the keys typed (the bridge forwards
# them), finds the active window all along and names no error of the program.
# (orca_lib.sh starts them all.)
# Usage: orca.sh ARRAYBUTTON XCLOSE KEEP_DIR; exits 77 (skipped) only when the packages are
# missing.
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
here=$(dirname "$0")
export KIV_KEYBOARD=1
source "$here/e2e_lib.sh"
source "$here/orca_lib.sh"

# Orca speaks at all, and the capture hears it.
hear "screen reader on" "Orca's greeting at its start" || abort "Orca said nothing"

# The main window, spoken when it becomes the active window at the start. Orca ignores every
# event of a window that is not active, so this needs the bridge's window states.
log_start=$(wc -l <"$orca_log")
mark
e2e_launch_program
point $((MAIN_X + 400)) $((MAIN_Y + 400))
hear "arraybutton examples" "the main window at the start"

# A tool reached by Tab and arrows, heard by its name, pressed by Space. Orca receives the focus
# events in any case: its log names the program's main window.
keys Tab Tab Right Right
hear "line" "the tool 'line' focused"
grep -qF "[frame | arraybutton examples]" "$orca_log" ||
  fail "Orca's debug log never names the program's main window"
# The keys reach Orca too, as they must for its own commands (the bridge forwards them). Read to
# the end: under pipefail a grep that stops at the first match fails the pipeline whenever tail,
# still writing, dies of the closed pipe.
tail -n +$((log_start + 1)) "$orca_log" | grep "KEYBOARD_EVENT:" >/dev/null ||
  fail "Orca's debug log shows no KEYBOARD_EVENT for the keys typed"
keys space
hear "^pressed" "the tool 'line' pressed"

# The pen-width dialog from the property column's first cell: the dialog heard when it opens, or
# at the latest with its first focused cell; a width heard and chosen; the main window again.
keys Tab
hear "pen width" "the pen-width cell focused"
keys space
opened=$mark
wait_window 189 238 "the pen-width dialog" || abort "Space did not open the pen-width dialog"
hear "penwidth" "the pen-width dialog on opening"
keys Tab Tab Down Down
hear "width 3" "the third width focused"
mark=$opened
hear "penwidth" "the pen-width dialog"
keys space
wait_window_gone 189 238 "pen-width (after a width was chosen by Space)"
hear "arraybutton examples" "the main window after the pen-width dialog"

# The colour mixer opened from its cell, heard, OK reached by Tab round the dialog (its three
# columns) and pressed by Return.
keys Down space
opened=$mark
wait_window 211 448 "the colour mixer" || abort "Space did not open the colour mixer"
hear "colormixer" "the colour mixer on opening"
keys Tab Tab
hear "red" "red's column focused"
mark=$opened
hear "colormixer" "the colour mixer"
keys Tab Tab Tab
hear '\bOK\b' "OK reached by Tab"
keys Return
wait_window_gone 211 448 "colour mixer (after OK by Return)"
hear "arraybutton examples" "the main window after the colour mixer"

e2e_close_main
stop_orca
orca_check_log "$log_start" arraybutton
e2e_report
