#!/usr/bin/env bash
# Runs a command with DISPLAY on a private Xvfb of its own (a display number the server picks),
# and stops the server when the command ends, passing its status on.
# Usage: on_xvfb.sh COMMAND [ARGUMENTS...]
set -uo pipefail
command -v Xvfb >/dev/null || { echo "on_xvfb: Xvfb is not installed (scripts/setup)" >&2; exit 1; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "on_xvfb: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY XDG_RUNTIME_DIR=$work
"$@"
