#!/usr/bin/env bash
# Where the program takes its modules from, and which it refuses, on the real program: copies of
# it and of its modules in private folders laid out as the installation is.
# - A copy whose real path is too long for the kernel to name, started through links from a
#   folder beside which a module is planted: the planted module never runs, the program says in
#   one line that it cannot find its folder, and runs on without the bridge (the SDL backend: exit
#   1).
# - A copy whose module folder, or module file, others may write: refused in one line.
# - Modules cut short, of another machine, of another interface and of none (an older build):
#   refused in one line before the loader reads them.
# The accessibility bridge refused, the program runs on and its main window still closes with 0;
# the SDL backend refused, the program ends with 1 before any window.
# Usage: modules.sh ARRAYBUTTON XCLOSE KEEP_DIR MODULE_DIR PLANTED_MODULE; KIV_BACKEND chooses the
# backend.
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
modules=$4
planted=$5
here=$(dirname "$0")
source "$here/e2e_lib.sh"
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }

access=arraybutton-access.so
sdl=arraybutton-sdl.so
built=$PROGRAM
# The modules' folder relative to the program's, as the program looks for it.
relative=$(realpath --relative-to="$(dirname "$(realpath "$built")")" "$modules")
export E2E_PLANTED_MARK=$work/planted-ran
# An accessibility bus named explicitly, which nobody serves: the bridge's module loads, finds no
# bus and stays quiet.
export AT_SPI_BUS_ADDRESS=unix:path=$work/no-bus
unset DBUS_SESSION_BUS_ADDRESS

# A copy of the program and its modules under ROOT: ROOT/bin/arraybutton and its modules.
install_copy() {
  local root=$1
  mkdir -p "$root/bin" "$root/bin/$relative"
  cp "$built" "$root/bin/arraybutton"
  cp "$modules/$access" "$modules/$sdl" "$root/bin/$relative/"
  chmod 755 "$root/bin/$relative" "$root/bin/arraybutton"
  chmod 644 "$root/bin/$relative/"*.so
}

# Runs PROGRAM from the folder CWD with the chosen backend, expecting its main window, then a
# close that ends it with 0 and an error stream of exactly one line containing TEXT (none when
# TEXT is empty). Usage: expect_runs_on WHAT CWD TEXT
expect_runs_on() {
  local what=$1 cwd=$2 text=$3
  rm -f "$E2E_PLANTED_MARK"
  (cd "$cwd" && exec "$PROGRAM") >"$work/out" 2>"$work/err" &
  app_pid=$!
  if wait_window "$MAIN_W" "$MAIN_H" "$what"; then
    "$XCLOSE" "arraybutton examples" || fail "$what: xclose found no main window"
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$what: the program did not end after its main window was closed"
    kill "$app_pid"
  fi
  wait "$app_pid"
  local rc=$?
  app_pid=
  [ "$rc" -eq 0 ] || fail "$what: the program exited with $rc, not 0"
  expect_message "$what" "$text"
}

# Runs PROGRAM on the SDL backend from CWD, expecting it to end with 1 and one line containing
# TEXT. Usage: expect_refused WHAT CWD TEXT
expect_refused() {
  local what=$1 cwd=$2 text=$3
  rm -f "$E2E_PLANTED_MARK"
  (cd "$cwd" && KIV_BACKEND=sdl exec timeout 20 "$PROGRAM") >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 1 ] || fail "$what: the program exited with $rc, not 1"
  expect_message "$what" "$text"
}

expect_message() {
  local what=$1 text=$2
  [ -e "$E2E_PLANTED_MARK" ] && fail "$what: the planted module ran"
  if [ -z "$text" ]; then
    [ -s "$work/err" ] && fail "$what: the program wrote errors: $(head -c 2000 "$work/err")"
    return
  fi
  # AddressSanitizer warns of its own when the program's path is too long to read.
  sed -i '/^==[0-9]*==WARNING: reading executable name failed/d' "$work/err"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF -- "$text" "$work/err" ||
    fail "$what: expected one line with '$text', found '$(head -c 2000 "$work/err")'"
}

# The program as built, on its own modules: nothing to say.
e2e_start
e2e_close_main

# A copy whose real path is longer than the kernel names (4095 bytes), started through two links
# (a link's target is itself limited to that length), from a folder beside which a module is
# planted where "the working directory" would have led.
deep=$work/deep
mkdir -p "$deep"
half=
(
  cd "$deep" || exit 1
  for i in $(seq 24); do
    name=$(printf 'd%02d%0200d' "$i" 0)
    mkdir "$name" && cd "$name" || exit 1
  done
  mkdir -p "bin/$relative" && cp "$built" bin/arraybutton &&
    cp "$modules/$access" "$modules/$sdl" "bin/$relative/"
) || abort "could not lay out the deep copy"
first=$deep
for i in $(seq 12); do first+=/$(printf 'd%02d%0200d' "$i" 0); done
rest=
for i in $(seq 13 24); do rest+=/$(printf 'd%02d%0200d' "$i" 0); done
ln -s "$first" "$work/half"
ln -s "$work/half$rest/bin" "$work/run"
[ "$(printf '%s' "$first$rest/bin/arraybutton" | wc -c)" -gt 4095 ] || abort "the deep path is short"
from=$work/planted/bin
mkdir -p "$from" "$(realpath -m "$from/$relative")"
chmod 777 "$(realpath -m "$from/$relative")"
cp "$planted" "$(realpath -m "$from/$relative")/$access"
cp "$planted" "$(realpath -m "$from/$relative")/$sdl"
chmod 666 "$(realpath -m "$from/$relative")"/*.so

# A folder-wide refusal, of both modules: on x11 the program runs on without the bridge; on sdl it
# ends with 1. Usage: expect_folder_refused WHAT CWD TEXT
expect_folder_refused() {
  if [ "${KIV_BACKEND:-}" = sdl ]; then
    expect_refused "$1" "$2" "arraybutton: cannot load the SDL backend: $3"
  else
    expect_runs_on "$1" "$2" "arraybutton: no accessibility: $3"
  fi
}

PROGRAM=$work/run/arraybutton
expect_folder_refused "a copy of a too long path" "$from" "cannot find the program's folder"

# A copy whose module folder others may write, with the planted modules in it.
install_copy "$work/open"
cp "$planted" "$work/open/bin/$relative/$access"
cp "$planted" "$work/open/bin/$relative/$sdl"
chmod 777 "$work/open/bin/$relative"
PROGRAM=$work/open/bin/arraybutton
expect_folder_refused "a module folder that others may write" "$work" \
  "$(realpath -m "$work/open/bin/$relative"): writable by others"

# Broken and foreign modules, each in a private copy. On x11 the bridge's module is changed, on
# sdl each module in turn. Usage: broken NAME CHANGE TEXT, CHANGE as change_module takes it.
change_module() {
  python3 - "$1" "$2" <<'PY'
import sys
path, change = sys.argv[1], sys.argv[2]
data = bytearray(open(path, 'rb').read())
if change.startswith('cut:'):
    data = data[:int(change[4:])]
elif change == 'machine':
    data[18:20] = (183).to_bytes(2, 'little')  # AArch64
elif change in ('version', 'no-note'):
    at = data.find(b'KIV\0')
    assert at > 0, 'no interface note'
    if change == 'version':
        data[at + 4] = ord('0') if data[at + 4] != ord('0') else ord('1')
    else:
        data[at:at + 4] = b'OLD\0'
open(path, 'wb').write(bytes(data))
PY
}
broken() {
  local name=$1 change=$2 text=$3 root=$work/broken folder
  folder=$(realpath -m "$root/bin/$relative")
  rm -rf "$root"
  install_copy "$root"
  if [ "$change" = open ]; then chmod 666 "$folder/$access"; else
    change_module "$folder/$access" "$change" || abort "could not change $access"; fi
  PROGRAM=$root/bin/arraybutton
  expect_runs_on "the bridge's module $name" "$work" "arraybutton: no accessibility: $folder/$access: $text"
  [ "${KIV_BACKEND:-}" = sdl ] || return 0
  rm -rf "$root"
  install_copy "$root"
  if [ "$change" = open ]; then chmod 666 "$folder/$sdl"; else
    change_module "$folder/$sdl" "$change" || abort "could not change $sdl"; fi
  expect_refused "the SDL module $name" "$work" \
    "arraybutton: cannot load the SDL backend: $folder/$sdl: $text"
}
broken "that others may write" open "writable by others"
broken "cut to 1000 bytes" cut:1000 "cut short"
broken "cut to 4096 bytes" cut:4096 "cut short"
broken "cut to 8192 bytes" cut:8192 "cut short"
broken "of another machine" machine "built for another machine"
broken "of another interface" version "built for another version of this program"
broken "of an older build" no-note "states no interface version"

e2e_report
