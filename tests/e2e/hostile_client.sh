#!/usr/bin/env bash
# Another client on the same display sends the program's windows what it likes: a key press of
# keycode 0. The program survives it and still answers the pointer and its close box afterwards.
# Usage: hostile_client.sh ARRAYBUTTON XCLOSE KEEP_DIR XHOSTILE
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
XHOSTILE=$4
source "$(dirname "$0")/e2e_lib.sh"
title="arraybutton examples"

# Tool button n of the tool row, as in main_window.sh: its outer top-left pixel and centre.
tool() {
  L=$((MAIN_X + 13 + 105 * $1))
  T=$((MAIN_Y + 13))
  CX=$((L + 50))
  CY=$((T + 20))
}

alive() {
  kill -0 "$app_pid" 2>/dev/null && return 0
  wait "$app_pid"
  local rc=$?
  app_pid=
  abort "$1: the program ended with $rc; $(head -c 2000 "$work/err")"
}

e2e_start

"$XHOSTILE" key0 "$title" || fail "xhostile found no main window for the key press"
sleep 0.5
alive "after a synthetic key press of keycode 0"

# Still answering: pointing at "load" shows it hot.
point $((MAIN_X + 400)) $((MAIN_Y + 400))
tool 0
point "$CX" "$CY"
expect_pixels "'load' under the pointer after it" "$L $T FFFFFF load-outer-top-left" \
  "$((L + 1)) $((T + 1)) FFFFFF load-inner-top-left"
point $((MAIN_X + 400)) $((MAIN_Y + 400))

e2e_finish
