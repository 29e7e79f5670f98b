#!/usr/bin/env bash
# Another client destroys the program's windows (XDestroyWindow, not a kill of the connection):
# a destroyed dialog counts as closed by its close box, so the modal showing ends and the dialog
# opens again, new; the main window destroyed ends the program with 0, as its close box does,
# and without a word on stderr.
# Usage: destroyed_window.sh ARRAYBUTTON XCLOSE KEEP_DIR XHOSTILE
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
XHOSTILE=$4
source "$(dirname "$0")/e2e_lib.sh"

DIALOG_W=211
DIALOG_H=448

e2e_start

property_cell 1
open_dialog "the colour mixer" 114 112
"$XHOSTILE" destroy colormixer || fail "xhostile found no colour mixer to destroy"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "destroyed colour mixer"
kill -0 "$app_pid" 2>/dev/null || abort "the program ended when its dialog was destroyed"

# The modal showing ended: the main window takes clicks again, and the mixer opens once more.
# (The pointer leaves the cell first: xdotool waits long for a move to where it already is.)
point $((MAIN_X + 400)) $((MAIN_Y + 400))
open_dialog "the colour mixer after it was destroyed" 114 112
expect_pixels "the new colour mixer drawn" \
  "$DIALOG_X $DIALOG_Y F0F0F0 mixer-top-left" \
  "$((DIALOG_X + DIALOG_W - 1)) $((DIALOG_Y + DIALOG_H - 1)) F0F0F0 mixer-bottom-right"
"$XCLOSE" colormixer || fail "xclose found no colour mixer"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer"

"$XHOSTILE" destroy "arraybutton examples" || fail "xhostile found no main window"
e2e_expect_end "its main window was destroyed"
[ -s "$work/err" ] && fail "the program wrote errors: $(head -c 2000 "$work/err")"
e2e_report
