#!/usr/bin/env bash
# The program on screens other than 24-bit (Xvfb -screen 0 1280x1024xD), through each backend:
# where a backend draws, the main window shows its face, the information panel and its frame in
# their colours as near as the depth allows; where it cannot, it ends at once with status 1 and
# says which backend does.
#   depth  x11                     sdl
#   16     draws (5-6-5)           draws
#   30     draws (10-10-10)        refuses, naming x11 (SDL 2 has no 30-bit window surface)
#   8      refuses (PseudoColor)   refuses (SDL 2 has no 8-bit window surface)
# Usage: screen_depths.sh ARRAYBUTTON XCLOSE XPIXEL
set -uo pipefail
program=$1
xclose=$2
xpixel=$3

source "$(dirname "$0")/e2e_lib.sh"
e2e_require xdotool

# Whether colour RRGGBB is within 10 of WANT in every channel (a 5-bit channel is 8 apart).
near() {
  local got=$1 want=$2 i
  for i in 0 2 4; do
    local d=$((16#${got:i:2} - 16#${want:i:2}))
    [ "${d#-}" -le 10 ] || return 1
  done
}

# Runs the program with BACKEND on the screen and checks that it draws: the main window centred
# on the 1280 x 1024 screen at (259, 214).
expect_drawn() {
  local depth=$1 backend=$2 x=259 y=214 got probe
  KIV_BACKEND=$backend "$program" >/dev/null 2>"$work/err" &
  app_pid=$!
  local -a probes=("$x $y F0F0F0 face" "$((x + 400)) $((y + 300)) FFFFE0 panel-field"
    "$((x + 120)) $((y + 72)) 800000 panel-frame" "$((x - 1)) $y 000000 left-of-the-window")
  local ok=
  for _ in $(seq 50); do
    ok=1
    mapfile -t got < <("$xpixel" $(for probe in "${probes[@]}"; do echo "${probe% * *}"; done))
    for i in "${!probes[@]}"; do
      read -r _ _ want _ <<<"${probes[i]}"
      near "${got[i]:-none}" "$want" || ok=
    done
    [ -n "$ok" ] && break
    sleep 0.1
  done
  if [ -z "$ok" ]; then
    local found=
    for i in "${!probes[@]}"; do found+=" ${probes[i]##* }=${got[i]:-none}"; done
    fail "depth $depth, $backend: the main window not drawn:$found; $(head -c 500 "$work/err")"
  fi
  "$xclose" "arraybutton examples" >/dev/null 2>&1
  e2e_expect_end "its window was closed (depth $depth, $backend)"
}

# Runs the program with BACKEND, which must end at once with 1 and a message containing TEXT.
expect_refusal() {
  local depth=$1 backend=$2 text=$3
  KIV_BACKEND=$backend timeout 20 "$program" >/dev/null 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "depth $depth, $backend: exited with $rc, not 1"
  grep -qF -- "$text" "$work/err" || fail "depth $depth, $backend: the message was '$(cat "$work/err")'"
}

for depth in 16 30 8; do
  e2e_start_xvfb "1280x1024x$depth"
  case $depth in
    16)
      expect_drawn 16 x11
      expect_drawn 16 sdl
      ;;
    30)
      expect_drawn 30 x11
      expect_refusal 30 sdl "SDL cannot draw on this display"
      grep -qF "KIV_BACKEND=x11 draws" "$work/err" || fail "depth 30, sdl: names no backend that draws"
      ;;
    8)
      expect_refusal 8 x11 "shows 8-bit PseudoColor colour, which the x11 backend does not draw on"
      expect_refusal 8 sdl "SDL cannot draw on this display"
      ;;
  esac
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
done

e2e_report
