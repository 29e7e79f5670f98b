#!/usr/bin/env bash
# The program's start and end around the display: an unknown KIV_BACKEND, KIV_SCALE or
# KIV_KEYBOARD and a
# missing display are clear errors with status 1, and a display lost under the running program
# (the X server killed) ends it within seconds with status 1 and a message that says so.
# Usage: display_errors.sh ARRAYBUTTON
set -uo pipefail
program=$1
source "$(dirname "$0")/e2e_lib.sh"
e2e_require xdotool

# Runs the program with the given environment, which must make it fail at once with status 1
# and a message containing TEXT. Usage: expect_refusal TEXT ENV...
expect_refusal() {
  local text=$1
  shift
  env "$@" timeout 20 "$program" >/dev/null 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "with $* the program exited with $rc, not 1"
  grep -qF -- "$text" "$work/err" || fail "with $* the message was '$(cat "$work/err")'"
}

expect_refusal "arraybutton: unknown KIV_BACKEND 'wayland': use x11 or sdl" \
  KIV_BACKEND=wayland DISPLAY=:0
for scale in 0 4 1.5 two; do
  expect_refusal "arraybutton: unknown KIV_SCALE '$scale': use 1, 2 or 3" \
    KIV_SCALE=$scale KIV_BACKEND=x11 DISPLAY=:0
done
# Values are shown quoted, escaped and short: no escape sequence reaches the terminal and a huge
# value makes no huge message.
expect_refusal "arraybutton: unknown KIV_SCALE '2\x1B[2J': use 1, 2 or 3" \
  KIV_SCALE=$'2\e[2J' KIV_BACKEND=x11 DISPLAY=:0
grep -q $'\e' "$work/err" && fail "an escape character reached the terminal: $(od -c "$work/err" | head -3)"
huge=$(head -c 100000 /dev/zero | tr '\0' x)
expect_refusal "arraybutton: unknown KIV_BACKEND 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'... (100000 bytes)" \
  KIV_BACKEND="$huge" DISPLAY=:0
[ "$(wc -c <"$work/err")" -lt 200 ] || fail "a 100000-byte KIV_BACKEND gave a $(wc -c <"$work/err")-byte message"
for value in no 2 ' ' true; do
  expect_refusal "arraybutton: unknown KIV_X11_NO_SHM '$value': use 1 (no shared memory) or 0" \
    KIV_X11_NO_SHM="$value" KIV_BACKEND=x11 DISPLAY=:0
done
for keyboard in 2 yes on " 1"; do
  expect_refusal "arraybutton: unknown KIV_KEYBOARD '$keyboard': use 1 or 0" \
    "KIV_KEYBOARD=$keyboard" KIV_BACKEND=x11 DISPLAY=:0
done
expect_refusal "arraybutton: no display: set DISPLAY, or run under Xvfb" \
  -u DISPLAY -u WAYLAND_DISPLAY KIV_BACKEND=x11
# A display number that nothing serves.
free=
for n in $(seq 150 199); do
  [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] && { free=$n; break; }
done
for backend in x11 sdl; do
  expect_refusal "no display: set DISPLAY, or run under Xvfb (cannot open display ':$free')" \
    -u WAYLAND_DISPLAY DISPLAY=":$free" KIV_BACKEND=$backend
done

# The display lost: the X server killed under the running program.
e2e_start_xvfb 1280x1024x24
display=$DISPLAY
DISPLAY=$display KIV_BACKEND=x11 "$program" >/dev/null 2>"$work/err" &
app_pid=$!
shown=
for _ in $(seq 100); do
  DISPLAY=$display xdotool search --onlyvisible --pid "$app_pid" >/dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "the program showed no window"
kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
if e2e_expect_end "its display was lost" 1; then
  grep -qF "arraybutton: display lost: the connection to '$display' was closed" "$work/err" ||
    fail "after the display was lost the message was '$(cat "$work/err")'"
fi

e2e_report
