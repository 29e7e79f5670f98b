#!/usr/bin/env bash
# What a newcomer meets before any window: --help and --version answer without a display, a
# wrong argument is refused with status 2 and a short, escaped message, a start without any
# display says so in one line, and `make run` without a display says how to run it before
# building anything.
# Usage: command_line.sh ARRAYBUTTON VERSION RUN_DEMO
set -uo pipefail
program=$1
version=$2
run_demo=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with ARGS under ENV (DISPLAY names a server that is not there, so that any
# use of the display fails) and checks its status. Usage: run STATUS ENV... -- ARGS...
run() {
  local want=$1 envs=()
  shift
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  env "${envs[@]}" timeout 20 "$program" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq "$want" ] || fail "'$*' exited with $rc, not $want: $(head -c 300 "$work/err")"
}

for option in --help -h; do
  run 0 DISPLAY=:9999 -- "$option"
  grep -q '^Usage: arraybutton \[--help | --version\]' "$work/out" || fail "$option printed no usage"
  grep -q 'KIV_BACKEND' "$work/out" || fail "$option does not name KIV_BACKEND"
  [ -s "$work/err" ] && fail "$option wrote to the error stream: $(cat "$work/err")"
done
run 0 DISPLAY=:9999 -- --version
[ "$(cat "$work/out")" = "arraybutton (kivarraybtn) $version" ] ||
  fail "--version printed '$(cat "$work/out")'"

# A wrong argument: an escape sequence reaches the terminal only as text, and a long one is cut.
run 2 DISPLAY=:9999 -- $'--colour\e[2J'
[ "$(cat "$work/err")" = "arraybutton: unknown argument '--colour\\x1B[2J': try 'arraybutton --help'" ] ||
  fail "a wrong argument gave '$(cat "$work/err")'"
run 2 DISPLAY=:9999 -- "$(head -c 100000 /dev/zero | tr '\0' x)"
[ "$(wc -c <"$work/err")" -lt 200 ] || fail "a long argument gave $(wc -c <"$work/err") bytes of message"
run 2 DISPLAY=:9999 -- --help --version
grep -qF 'too many arguments' "$work/err" || fail "two arguments gave '$(cat "$work/err")'"

# No display at all, the default backend: one line, the program's own.
run 1 -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u KIV_BACKEND --
[ "$(cat "$work/err")" = "arraybutton: no display: set DISPLAY, or run under Xvfb" ] ||
  fail "without a display the error stream held '$(cat "$work/err")'"

# `make run` without a display: the advice, and nothing built.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$run_demo" "$work/build" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "run-demo without a display exited with $rc, not 1"
grep -qF 'Xvfb :99' "$work/err" || fail "run-demo without a display said '$(cat "$work/err")'"
[ -e "$work/build" ] && fail "run-demo without a display began a build"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "PASS"
