#!/usr/bin/env bash
# The program stays responsive whatever the buses do. Buses that never answer: a socket that only
# accepts (named as the D-Bus session, then as the accessibility bus), a real dbus-daemon stopped
# with SIGSTOP, and a socket whose queue is full, where even the connection waits for good (so the
# program ends while its question is still open). Under each, the main window appears, a click
# opens a dialog, the dialog's close box closes it, and the main window's close box ends the
# program with 0 and nothing on its error stream: all while the program's question to the bus is
# still unanswered, and within the usual bounds of these checks (seconds).
# Usage: silent_bus.sh ARRAYBUTTON XCLOSE KEEP_DIR; exits 77 (skipped) only when dbus-daemon is
# missing.
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
source "$(dirname "$0")/e2e_lib.sh"

command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }

DIALOG_W=189
DIALOG_H=238

silent_pid=
full_pid=
stop_buses() {
  [ -n "$silent_pid" ] && kill "$silent_pid" 2>/dev/null
  [ -n "$full_pid" ] && kill "$full_pid" 2>/dev/null
  e2e_cleanup
}
trap stop_buses EXIT

# A socket that accepts every connection and never says a word.
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(64)
open(sys.argv[2], "w").close()
held = []
while True:
    held.append(s.accept()[0])
' "$work/silent" "$work/silent.ready" &
silent_pid=$!
for _ in $(seq 50); do [ -e "$work/silent.ready" ] && break; sleep 0.1; done
[ -e "$work/silent.ready" ] || { echo "FAIL: the silent socket did not start"; exit 1; }

# A socket whose queue of connections is full: a connection to it waits for good, so the
# program's question is still open when it ends.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(0)
held = []
while True:
    c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    c.setblocking(False)
    try:
        c.connect(sys.argv[1])
    except BlockingIOError:
        break
    held.append(c)
open(sys.argv[2], "w").close()
time.sleep(1e6)
' "$work/full" "$work/full.ready" &
full_pid=$!
for _ in $(seq 50); do [ -e "$work/full.ready" ] && break; sleep 0.1; done
[ -e "$work/full.ready" ] || { echo "FAIL: the full socket did not start"; exit 1; }

# A real session bus, stopped.
e2e_start_session_bus || { echo "FAIL: $a11y_error"; exit 1; }
stopped=$session_bus
kill -STOP "$a11y_bus_pid"

# The program under one bus: it answers a click and its close boxes.
responsive_under() {
  local what=$1
  echo "--- $what"
  e2e_start_program
  property_cell 0
  open_dialog "the pen-width dialog under $what" 104 82
  "$XCLOSE" penwidth || fail "under $what: xclose found no pen-width dialog"
  wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width dialog under $what"
  e2e_close_main
}

unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
e2e_start
e2e_close_main

DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent responsive_under "a silent session bus"
AT_SPI_BUS_ADDRESS=unix:path=$work/silent responsive_under "a silent accessibility bus"
DBUS_SESSION_BUS_ADDRESS=$stopped responsive_under "a stopped session bus"
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/full responsive_under "a session bus that takes no connection"
AT_SPI_BUS_ADDRESS=unix:path=$work/full responsive_under "an accessibility bus that takes no connection"

e2e_report
