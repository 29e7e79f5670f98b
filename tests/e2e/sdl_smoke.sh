#!/usr/bin/env bash
# A real backend under Xvfb (SDL2, or the native X11 one): window placement, presenting, pointer
# input with capture and double clicks, keys, closing by the window manager's message, and the
# refusal to run without a display; on X11 also the properties that a window manager reads.
# Usage: sdl_smoke.sh SDL_SMOKE XCLOSE [sdl|x11]
set -uo pipefail

smoke=$1
xclose=$2
backend=${3:-sdl}
title="SDL smoke"
[ "$backend" = x11 ] && title="X11 smoke"

source "$(dirname "$0")/e2e_lib.sh"
e2e_require xdotool xprop convert import
e2e_start_xvfb 1280x1024x24

# Waits up to five seconds for a line of the program's output.
expect_line() {
  for _ in $(seq 50); do grep -qx -- "$1" "$work/out" && return 0; sleep 0.1; done
  fail "no line '$1' in the output"
}
# The colour of a screen pixel, as RRGGBB.
pixel() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:
}
expect_pixel() {
  local got
  for _ in $(seq 20); do got=$(pixel "$1" "$2"); [ "$got" = "$3" ] && return 0; sleep 0.1; done
  fail "pixel ($1,$2) is $got, not $3 ($4)"
}

# In a UTF-8 locale, with a compose table that would block whoever opens it: the backend takes keys
# but no text, and reads no compose table at all.
mkfifo "$work/compose"
start_smoke() {
  LC_ALL=C.UTF-8 XCOMPOSEFILE="$work/compose" "$smoke" "$backend" >"$work/out" 2>"$work/err" &
  app_pid=$!
}
start_smoke
# The backend presents exposures from the backing store itself; the mapping reaches the program.
expect_line "shown 0 0 button=0 shift=0 key=0"
if ! grep -qx "shown 0 0 button=0 shift=0 key=0" "$work/out"; then
  echo "FAIL: the window never showed (blocked on the compose table?); nothing else can be checked"
  exit 1
fi
expect_line "screen 0 0 1280 1024"

# The form sits at Left 100, Top 80 with a client area of 240 x 120 in clBtnFace.
expect_pixel 100 80 F0F0F0 "the client area's top-left"
expect_pixel 339 199 F0F0F0 "the client area's bottom-right"
expect_pixel 99 79 000000 "outside the window"
expect_pixel 340 200 000000 "outside the window"
expect_pixel 160 150 E1E1E1 "the left swatch at rest"

# What a window manager reads from the native backend's window: a fixed size, the program's
# placement with the client area's corner there, the close protocol, the icon, the process.
if [ "$backend" = x11 ]; then
  id=$(xdotool search --onlyvisible --pid "$app_pid" | head -n1)
  props=$(xprop -id "$id")
  for want in "program specified minimum size: 240 by 120" \
    "program specified maximum size: 240 by 120" "user specified location: 100, 80" \
    "window gravity: Static" "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW" \
    "_NET_WM_ICON(CARDINAL) = 	Icon (32 x 32):" "_NET_WM_NAME(UTF8_STRING) = \"X11 smoke\"" \
    'WM_NAME(STRING) = "X11 smoke"' "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL" \
    "_NET_WM_PID(CARDINAL) = $app_pid"; do
    grep -qF -- "$want" <<<"$props" || fail "no '$want' among the window's properties"
  done
fi

xdotool mousemove --sync 160 150
expect_line "move 60 70 button=0 shift=0 key=0"
expect_pixel 160 150 FAFAFA "the left swatch under the pointer"

xdotool click 1
expect_line "down 60 70 button=0 shift=8 key=0"
expect_line "up 60 70 button=0 shift=0 key=0"
expect_pixel 160 150 3C7DD2 "the left swatch latched"

# A double click on the right swatch: the second press carries ssDouble.
sleep 0.6
xdotool mousemove --sync 270 150 click --repeat 2 --delay 100 1
expect_line "down 170 70 button=0 shift=72 key=0"

# A left press captures the pointer: the moves and the release outside still come.
sleep 0.6
xdotool mousedown 1
xdotool mousemove --sync 500 400
expect_line "move 400 320 button=0 shift=8 key=0"
xdotool mouseup 1
expect_line "up 400 320 button=0 shift=0 key=0"

# Tab moves the window 20 pixels to the right and renames it. The new title lies beyond Latin-1:
# _NET_WM_NAME carries it as UTF-8, and WM_NAME, for window managers that read only that, in the
# user's locale.
xdotool key Tab
expect_line "keydown 0 0 button=0 shift=0 key=9"
expect_pixel 119 80 000000 "left of the moved window"
expect_pixel 120 80 F0F0F0 "the moved window's top-left"
expect_pixel 359 199 F0F0F0 "the moved window's bottom-right"
moved_title="$title → moved"
window=$(xdotool search --pid "$app_pid" | head -n1)
for property in _NET_WM_NAME WM_NAME; do
  got=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype "$property" 2>&1)
  [ "$got" = "$property = \"$moved_title\"" ] || fail "the moved window's title reads: $got"
done

# Space latches the left swatch again (it shows at rest), and Alt+F4 comes with ssAlt.
xdotool key space
expect_line "keydown 0 0 button=0 shift=0 key=32"
expect_pixel 180 150 E1E1E1 "the left swatch unlatched by Space"
xdotool keydown alt key F4 keyup alt
expect_line "keydown 0 0 button=0 shift=2 key=115"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the program did not end on Alt+F4"
  "$xclose" "$moved_title" || fail "xclose found no window"
  expect_line "close 0 0 button=0 shift=0 key=0"
fi
wait "$app_pid"
app_pid=

# Started again and closed by the window manager's message.
start_smoke
expect_line "shown 0 0 button=0 shift=0 key=0"
"$xclose" "$title" || fail "xclose found no window"
expect_line "close 0 0 button=0 shift=0 key=0"
e2e_expect_end "its window was closed"

# Without a display the program says so and fails instead of running invisibly.
env -u DISPLAY -u WAYLAND_DISPLAY "$smoke" "$backend" >/dev/null 2>"$work/err_no_display"
rc=$?
[ "$rc" -ne 0 ] || fail "without a display the program exited 0"
grep -q "no display: set DISPLAY, or run under Xvfb" "$work/err_no_display" ||
  fail "without a display the message was: $(cat "$work/err_no_display")"

e2e_report
