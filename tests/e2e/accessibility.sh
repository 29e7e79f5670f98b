#!/usr/bin/env bash
# The program as assistive technologies see it. First without any D-Bus session, as on a plain X
# server: it runs and writes nothing to its error stream. Then with a private session bus and the
# AT-SPI bus and registry of at-spi2-core: the bridge loads only once the desktop's setting
# (org.a11y.Status) turns accessibility on; a pyatspi client walks the tree, checks each cell
# against the screen (its extents here against the pixels drawn there) and works the program
# through the cells' actions (accessibility.py); another follows the windows' events and states
# through a dialog worked without the mouse (accessibility_windows.py), dogtail does the same as
# tests of accessible programs usually do (accessibility_dogtail.py), keyboard access follows the
# screen reader setting, and a key that a client takes never reaches the program
# (accessibility_keys.py).
# Usage: accessibility.sh ARRAYBUTTON XCLOSE KEEP_DIR; exits 77 (skipped) only when the packages
# are missing.
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
here=$(dirname "$0")
source "$here/e2e_lib.sh"

missing=$(e2e_a11y_buses_missing)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=" python3-pyatspi"
/usr/bin/python3 -c 'import dogtail' 2>/dev/null || missing+=" python3-dogtail"
if [ -n "$missing" ]; then
  echo "SKIP: not installed:$missing (scripts/setup installs them)"
  exit 77
fi

# Without a session bus: nothing is started, nothing is said.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
e2e_start
e2e_close_main

# A private session bus, and the accessibility bus with its registry on it.
e2e_start_a11y_buses || abort "$a11y_error"

# The desktop's accessibility setting, as a settings panel or a screen reader sets it.
set_status() {
  e2e_set_a11y_status "$1" "$2" || abort "could not set $1 to $2"
}

# Whether the program has mapped a file whose name has $1.
maps_has() { grep -q "$1" "/proc/$app_pid/maps" 2>/dev/null; }
wait_maps() {
  for _ in $(seq 50); do maps_has "$1" && return 0; sleep 0.1; done
  return 1
}

# With the setting off the bridge stays unloaded: the program follows the setting by itself, and
# maps neither GLib, ATK nor libdbus. Turned on while the program runs, the bridge starts.
set_status ScreenReaderEnabled false
set_status IsEnabled false
e2e_start_program
sleep 1
# (SDL2 loads libdbus for its own use.)
unwanted="libglib libatk arraybutton-access.so"
[ "${KIV_BACKEND:-}" = sdl ] || unwanted+=" libdbus"
for library in $unwanted; do
  maps_has "$library" && fail "$library is loaded while accessibility is off"
done
set_status IsEnabled true
wait_maps arraybutton-access.so || fail "the bridge did not start when accessibility was turned on"
e2e_client "the AT-SPI client's checks" accessibility.py "$MAIN_X" "$MAIN_Y" "$KEEP/tree.txt" \
  "$work/cells"

# The extents that the client read are where the cells are drawn: their outer corners are the
# up bevel's shadow and the window's face lies just outside. Circle is down now, and skipped.
probes=()
while read -r name x y w h; do
  [ "$name" = circle ] && continue
  probes+=("$x $y 808080 $name-top-left" "$((x + w - 1)) $((y + h - 1)) 808080 $name-bottom-right"
           "$((x - 1)) $((y - 1)) F0F0F0 outside-$name")
done <"$work/cells"
[ ${#probes[@]} -gt 0 ] || fail "the client listed no cells"
[ ${#probes[@]} -gt 0 ] && expect_pixels "cells where their extents say" "${probes[@]}"
e2e_close_main

# Without the mouse: the windows' events and states, the dialog's OK button, the panel's text.
e2e_start_program
e2e_client "the AT-SPI client's window checks" accessibility_windows.py
e2e_close_main

# The same through dogtail, as a test of an accessible program is usually written.
e2e_start_program
e2e_client "the dogtail flow" accessibility_dogtail.py
e2e_close_main

# Keyboard access follows the screen reader while the program runs, unless KIV_KEYBOARD chose.
focusable() {
  /usr/bin/python3 -u "$here/accessibility_focusable.py" "$1" >"$work/focusable.out" 2>&1 ||
    fail "$2: $(cat "$work/focusable.out")"
}
set_status ScreenReaderEnabled false
e2e_start_program
focusable no "without a screen reader"
set_status ScreenReaderEnabled true
focusable yes "once a screen reader runs"
set_status ScreenReaderEnabled false
focusable no "once the screen reader stops"
e2e_close_main
set_status ScreenReaderEnabled true
KIV_KEYBOARD=0 e2e_start_program
focusable no "with a screen reader and KIV_KEYBOARD=0"
e2e_close_main

# A screen reader turns keyboard access on: the focused cell is the accessibility focus, and its
# moves are heard.
e2e_start_program
point $((MAIN_X + 400)) $((MAIN_Y + 400))
e2e_client "the AT-SPI client's keyboard checks" accessibility_keys.py

e2e_finish
