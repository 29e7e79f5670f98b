#!/usr/bin/env bash
# Another client on the same display sends the program's windows what it likes: a key press of
# keycode 0, then a soak of random synthetic events (every type and field random, from a seed)
# mixed with random real input through xdotool. The program survives all of it and still answers
# the pointer and its close box afterwards.
# Usage: hostile_client.sh ARRAYBUTTON XCLOSE KEEP_DIR XHOSTILE
# E2E_SOAK_EVENTS (default 2000) and E2E_SOAK_SEED (default 1) set the soak; a long one is run by
# hand with a larger count.
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
XHOSTILE=$4
source "$(dirname "$0")/e2e_lib.sh"
events=${E2E_SOAK_EVENTS:-2000}
seed=${E2E_SOAK_SEED:-1}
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

# The soak: a batch of synthetic events, then a burst of real input on the tools and keys, in
# turns. The clicks stay on tools 1 to 6, so that tool 0 is still up for the check after it.
started=$SECONDS
batch=250
for ((done_ = 0; done_ < events; done_ += batch)); do
  "$XHOSTILE" soak "$title" "$batch" "$((seed * 100003 + done_))" >/dev/null 2>&1
  alive "after $((done_ + batch)) random events"
  for _ in 1 2 3 4; do
    tool $((1 + RANDOM % 6))
    xdotool mousemove "$((CX + RANDOM % 90 - 45))" "$((CY + RANDOM % 36 - 18))"
    case $((RANDOM % 4)) in
      0) xdotool click 1 ;;
      1) xdotool key --clearmodifiers "$(printf 'a\nTab\nspace\nReturn\nLeft\nshift+Tab' | shuf -n1)" ;;
      2) xdotool mousedown 3 mouseup 3 ;;
      *) ;;
    esac
  done
done
alive "after the soak"
echo "soak: $events random events and real input in $((SECONDS - started)) s"

# Still answering: pointing at "load" shows it hot.
point $((MAIN_X + 400)) $((MAIN_Y + 400))
tool 0
point "$CX" "$CY"
expect_pixels "'load' under the pointer after the soak" "$L $T FFFFFF load-outer-top-left" \
  "$((L + 1)) $((T + 1)) FFFFFF load-inner-top-left"
point $((MAIN_X + 400)) $((MAIN_Y + 400))
# The program still knows where its window is (synthetic ConfigureNotify carried random places):
# the colour mixer opens beside it, where it always does.
DIALOG_W=211
DIALOG_H=448
property_cell 1
open_dialog "the colour mixer after the soak" 114 112
"$XCLOSE" colormixer || fail "xclose found no colour mixer"
wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer"

e2e_finish
