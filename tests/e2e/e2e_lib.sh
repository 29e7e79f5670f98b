# Shared steps of the end-to-end flows of the demonstration program under Xvfb: a private X
# server, the program, screenshots and their pixels, clicks and the closing of the main window.
# A flow script sources this file with PROGRAM, XCLOSE and KEEP (the folder that keeps the
# screenshots of failed checks, and every screenshot when E2E_KEEP_ALL is set) set, and calls
# e2e_start first and e2e_finish last. A script that starts its servers itself (e2e_require,
# e2e_start_xvfb) and ends with e2e_report may leave KEEP unset: then nothing is kept.
#
# A flow on a dense screen sets, before e2e_start, SCREEN_W and SCREEN_H (device pixels), XFT_DPI
# (the Xft.dpi resource that the server is given) and S, the device scale the program is expected
# to choose: windows are then S times their logical size and position. Screenshots, points and
# window geometry are always in device pixels.

SCREEN_W=${SCREEN_W:-1280}
SCREEN_H=${SCREEN_H:-1024}
XFT_DPI=${XFT_DPI:-}
S=${S:-1}
# WORKAREA "X Y W H" (device pixels) is set on the root window as _NET_WORKAREA before the program
# starts, as a desktop with panels sets it; windows are centred and kept inside it.
WORKAREA=${WORKAREA:-}
# The main window's client area (logical pixels), centred on the screen, and its title.
MAIN_W=762
MAIN_H=595
MAIN_TITLE=${MAIN_TITLE:-arraybutton examples}

work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
failures=0
shots=0
last_click=0

e2e_cleanup() {
  e2e_stop_a11y_buses
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM # a timeout's signal still ends every process that the flow started

# A failed check says what it expected and what it found, and keeps the screenshot it judged.
fail() {
  failures=$((failures + 1))
  local kept="${KEEP:-}/failure-$failures.png"
  if [ -n "${KEEP:-}" ] && [ -s "$work/shot.png" ]; then
    cp "$work/shot.png" "$kept"
    echo "FAIL: $* (screenshot: $kept)"
  else
    echo "FAIL: $*"
  fi
}

# Gives up at once: the rest of the flow makes no sense after this failure.
abort() {
  fail "$@"
  e2e_report
  exit 1
}

# Takes a screenshot of the whole screen.
shot() {
  shots=$((shots + 1))
  import -window root "$work/shot.png" || return 1
  [ -n "${E2E_KEEP_ALL:-}" ] && cp "$work/shot.png" "$KEEP/shot-$shots.png"
  return 0
}

# Checks pixels of the last screenshot, all read in one pass: each argument is
# "X Y RRGGBB what". Returns non-zero and collects the mismatches in $mismatch when any pixel
# differs.
check_pixels() {
  mismatch=
  local probe x y want what format=
  for probe in "$@"; do
    read -r x y want what <<<"$probe"
    format+="%[hex:u.p{$x,$y}] "
  done
  local got=()
  read -r -a got <<<"$(convert "$work/shot.png" -format "$format" info:)"
  local i=0
  for probe in "$@"; do
    read -r x y want what <<<"$probe"
    [ "${got[i]:-none}" = "$want" ] ||
      mismatch+="${mismatch:+; }($x,$y) $what: expected $want, found ${got[i]:-none}"
    i=$((i + 1))
  done
  [ -z "$mismatch" ]
}

# Like check_pixels, but takes new screenshots for up to five seconds until all pixels match,
# then fails with the last mismatches under the given title.
expect_pixels() {
  local title=$1
  shift
  local deadline=$((SECONDS + 5))
  while :; do
    shot && check_pixels "$@" && return 0
    [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.1
  done
  fail "$title: $mismatch"
  return 1
}

# Counts the dark pixels (every channel below 0x60) of a rectangle X Y W H of the last screenshot:
# the ink of black text on a light face.
ink() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk '$1 < 96 && $2 < 96 && $3 < 96 { n++ } END { print n + 0 }'
}

# How the server draws each cursor shape the checks name, read once when the server starts,
# before any program: reading one puts a window under the pointer, whose crossing events would
# wake the program and hide a cursor it failed to set.
declare -A e2e_cursor_lines
e2e_read_cursor_shapes() {
  [ -n "${E2E_XCURSOR:-}" ] || return 0
  local shape
  for shape in hand2 left_ptr; do
    e2e_cursor_lines[$shape]=$("$E2E_XCURSOR" "$shape") ||
      { echo "FAIL: xcursor could not show $shape"; exit 1; }
  done
}

# Checks that the pointer shows SHAPE of the cursor font (hand2 or left_ptr), as the server
# draws it, read through the xcursor tool named by E2E_XCURSOR, within ten seconds (a toolkit
# loads its cursor theme at the first change, slowly under the sanitizers).
expect_cursor() {
  local shape=$1 what=$2 want=${e2e_cursor_lines[$1]:-} got
  [ -n "$want" ] || { fail "$what: no drawing of $shape was read (E2E_XCURSOR)"; return 1; }
  for _ in $(seq 100); do
    got=$("$E2E_XCURSOR")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$what: the cursor is '$got', expected $shape ('$want')"
}

# Moves the pointer to absolute screen coordinates.
point() {
  xdotool mousemove --sync "$1" "$2"
}

# A left click at absolute screen coordinates. Clicks closer than half a second arrive as a
# double click, so a click waits until 600 ms have passed since the previous one.
click() {
  local now wait_ms
  now=$(date +%s%3N)
  wait_ms=$((last_click + 600 - now))
  [ "$wait_ms" -gt 0 ] && sleep "$(printf '0.%03d' "$wait_ms")"
  point "$1" "$2"
  xdotool click 1
  last_click=$(date +%s%3N)
}

# The visible windows of the program, one "ID X Y W H" line each: the client area's position on
# the screen, also inside a window manager's frame.
windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '
      /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
      /^  Width:/ { w = $NF } /^  Height:/ { h = $NF }
      END { if (w != "") print id, x, y, w, h }'
  done
}

# Waits up to ten seconds (a sanitized program starts slowly) for a visible window of the program
# with a client area W x H and sets WIN_X and WIN_Y to its position on the screen.
wait_window() {
  local w=$1 h=$2 what=$3 id x y ww hh
  for _ in $(seq 100); do
    while read -r id x y ww hh; do
      if [ "$ww" = "$w" ] && [ "$hh" = "$h" ]; then
        WIN_X=$x
        WIN_Y=$y
        return 0
      fi
    done < <(windows)
    sleep 0.1
  done
  shot
  fail "no $w x $h window for $what appeared; visible: $(windows | tr '\n' ';')"
  return 1
}

# Waits up to three seconds until no visible window of the program is W x H.
wait_window_gone() {
  local w=$1 h=$2 what=$3 id x y ww hh found
  for _ in $(seq 30); do
    found=
    while read -r id x y ww hh; do
      [ "$ww" = "$w" ] && [ "$hh" = "$h" ] && found=1
    done < <(windows)
    [ -z "$found" ] && return 0
    sleep 0.1
  done
  shot
  fail "the $what window is still shown"
  return 1
}

# Skips the flow (status 0) where Xvfb is not installed, and fails it where one of the given
# tools is missing.
e2e_require() {
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 0
  fi
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
  done
}

# Starts Xvfb with one screen of GEOMETRY (WxHxDEPTH) on a display number that it picks itself,
# exports DISPLAY and sets xvfb_pid; fails the flow if the server does not start within five
# seconds. E2E_PRIVATE_IPC=1 starts the server in an IPC namespace of its own, where it cannot
# attach the program's shared memory: a display on another machine, as far as MIT-SHM can tell.
e2e_start_xvfb() {
  local server=(Xvfb)
  if [ -n "${E2E_PRIVATE_IPC:-}" ]; then
    unshare --ipc true 2>/dev/null || { echo "SKIP: cannot make an IPC namespace"; exit 77; }
    server=(unshare --ipc Xvfb)
  fi
  : >"$work/display"
  # Xvfb writes the display number to the given descriptor once it accepts connections.
  "${server[@]}" -displayfd 3 -screen 0 "$1" -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start with a $1 screen"
    cat "$work/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}

e2e_start() {
  e2e_require xdotool convert import od awk
  rm -rf "$KEEP"
  mkdir -p "$KEEP"
  e2e_start_xvfb "${SCREEN_W}x${SCREEN_H}x24"
  if [ -n "$XFT_DPI" ]; then
    command -v xrdb >/dev/null || { echo "FAIL: xrdb is missing"; exit 1; }
    echo "Xft.dpi: $XFT_DPI" | xrdb -nocpp -merge || { echo "FAIL: xrdb did not load Xft.dpi"; exit 1; }
  fi
  if [ -n "$WORKAREA" ]; then
    command -v xprop >/dev/null || { echo "FAIL: xprop is missing"; exit 1; }
    local wa
    read -r -a wa <<<"$WORKAREA"
    xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "${wa[0]}, ${wa[1]}, ${wa[2]}, ${wa[3]}" ||
      { echo "FAIL: xprop did not set _NET_WORKAREA"; exit 1; }
  fi
  e2e_read_cursor_shapes
  [ -n "${E2E_WM:-}" ] && e2e_start_wm
  e2e_start_program
}

# Starts twm, a window manager that puts each window into a frame of its own (E2E_WM=twm), and
# waits until it manages the screen (its icon manager shows).
e2e_start_wm() {
  command -v twm >/dev/null || { echo "SKIP: twm is not installed"; exit 77; }
  twm -f "$(dirname "${BASH_SOURCE[0]}")/twmrc" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xwininfo -name "TWM Icon Manager" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "FAIL: twm did not start"
  cat "$work/wm.log"
  exit 1
}

# The work area in logical pixels (those wholly inside it at scale S): sets WA_L, WA_T, WA_R and
# WA_B, the right and bottom just outside.
work_area() {
  local wa
  read -r -a wa <<<"${WORKAREA:-0 0 $SCREEN_W $SCREEN_H}"
  WA_L=$(((wa[0] + S - 1) / S))
  WA_T=$(((wa[1] + S - 1) / S))
  WA_R=$(((wa[0] + wa[2]) / S))
  WA_B=$(((wa[1] + wa[3]) / S))
}

# Where a window of SIZE starting at POS goes on one axis of the work area from START to END (all
# logical): moved the least, and to the start where it is larger than the area.
keep_inside() {
  local pos=$1 size=$2 start=$3 end=$4
  [ "$pos" -gt $((end - size)) ] && pos=$((end - size))
  [ "$pos" -lt "$start" ] && pos=$start
  echo "$pos"
}

# Starts the program on the running X server and waits for its main window, drawn and centred
# (on the logical work area, the screen or WORKAREA divided by S, then times S), or at the work
# area's top-left where it is larger.
e2e_start_program() {
  "$PROGRAM" >"$work/out" 2>"$work/err" &
  app_pid=$!
  wait_window $((S * MAIN_W)) $((S * MAIN_H)) "the main window" ||
    abort "the program did not show its window"
  MAIN_X=$WIN_X
  MAIN_Y=$WIN_Y
  work_area
  local cx cy
  cx=$(keep_inside $((WA_L + (WA_R - WA_L - MAIN_W) / 2)) "$MAIN_W" "$WA_L" "$WA_R")
  cy=$(keep_inside $((WA_T + (WA_B - WA_T - MAIN_H) / 2)) "$MAIN_H" "$WA_T" "$WA_B")
  cx=$((S * cx)) cy=$((S * cy))
  [ "$MAIN_X,$MAIN_Y" = "$cx,$cy" ] ||
    fail "the main window is at ($MAIN_X,$MAIN_Y), not centred at ($cx,$cy)"
  # Drawn: the corners of the client area are the window's face and the screen is black around
  # (what of them lies on the screen).
  local r=$((MAIN_X + S * MAIN_W - 1)) b=$((MAIN_Y + S * MAIN_H - 1)) probes=()
  probes+=("$MAIN_X $MAIN_Y F0F0F0 client-top-left")
  if [ "$r" -lt "$SCREEN_W" ] && [ "$b" -lt "$SCREEN_H" ]; then
    probes+=("$r $b F0F0F0 client-bottom-right")
  else
    # Larger than the screen: the window's face along its top and left edges reaches as far as
    # the screen shows it.
    [ "$r" -ge "$SCREEN_W" ] && r=$((SCREEN_W - 1))
    [ "$b" -ge "$SCREEN_H" ] && b=$((SCREEN_H - 1))
    probes+=("$r $MAIN_Y F0F0F0 client-top-right-on-the-screen")
    probes+=("$MAIN_X $b F0F0F0 client-bottom-left-on-the-screen")
  fi
  [ "$MAIN_X" -gt 0 ] && probes+=("$((MAIN_X - 1)) $MAIN_Y 000000 left-of-the-window")
  [ "$r" -lt $((SCREEN_W - 1)) ] && probes+=("$((r + 1)) $b 000000 right-of-the-window")
  expect_pixels "the main window drawn" "${probes[@]}" ||
    abort "the main window was not drawn where it was found"
}

# Waits up to five seconds for the program to end after WHAT (what was done to it) and checks
# that it ended with STATUS (0 unless given); one that is still running is killed. Returns
# non-zero on a failure. Usage: e2e_expect_end WHAT [STATUS]
e2e_expect_end() {
  local what=$1 want=${2:-0} rc
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program did not end after $what"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
    return 1
  fi
  wait "$app_pid"
  rc=$?
  app_pid=
  [ "$rc" -eq "$want" ] && return 0
  local said
  said=$(head -c 500 "$work/err" 2>/dev/null)
  fail "the program exited with $rc after $what, not $want${said:+; it said: $said}"
  return 1
}

# Closes the program's window titled $1 as a window manager does and checks that the program
# ends with 0 within five seconds.
e2e_close_window() {
  "$XCLOSE" "$1" || fail "xclose found no window titled '$1'"
  e2e_expect_end "its window '$1' was closed"
}

# Closes the main window, and checks that the program ends with 0 and wrote nothing to its error
# stream.
e2e_close_main() {
  e2e_close_window "$MAIN_TITLE"
  [ -s "$work/err" ] && fail "the program wrote errors: $(head -c 2000 "$work/err")"
  return 0
}

e2e_report() {
  if [ "$failures" -ne 0 ]; then
    echo "--- program output"; cat "$work/out" 2>/dev/null
    echo "--- program errors"; cat "$work/err" 2>/dev/null
    echo "$failures check(s) failed; $shots screenshots taken"
    return 1
  fi
  echo "PASS ($shots screenshots)"
}

e2e_finish() {
  e2e_close_main
  e2e_report
}

# Cell N (0 or 1) of the property column, on the screen: the column lies at (24, 72) of the main
# window's client area, its 60 x 40 cells at (5, 5 + 45 N), all times S on the screen. Sets
# CELL_L, CELL_T, CELL_R and CELL_B (device pixels); after it, `cell FACE TOP_LEFT BOTTOM_RIGHT`
# lists the probes of the cell's edges and face for pixels_of.
property_cell() {
  CELL_N=$1
  CELL_L=$((MAIN_X + S * 29))
  CELL_T=$((MAIN_Y + S * (77 + 45 * CELL_N)))
  CELL_R=$((CELL_L + S * 60 - 1))
  CELL_B=$((CELL_T + S * 40 - 1))
}
cell() {
  local face=$1 top_left=$2 bottom_right=$3
  echo "$CELL_L $CELL_T $top_left cell$CELL_N-outer-top-left"
  echo "$((CELL_L + S)) $((CELL_T + S)) $top_left cell$CELL_N-inner-top-left"
  echo "$CELL_R $CELL_B $bottom_right cell$CELL_N-outer-bottom-right"
  echo "$((CELL_L + 3 * S)) $((CELL_T + 3 * S)) $face cell$CELL_N-face"
}

# Collects the probes that a function prints into the array `probes`.
pixels_of() { mapfile -t probes < <("$@"); }

# Clicks the property cell chosen by property_cell and waits for the dialog it opens: a window of
# DIALOG_W x DIALOG_H (logical), which must appear at the main window's position + (DX, DY),
# all times S on the screen, kept inside the work area, from the main window's position MAIN_X,
# MAIN_Y.
# Sets DIALOG_X and DIALOG_Y. Usage: open_dialog NAME DX DY
open_dialog() {
  local name=$1 dx=$((S * $2)) dy=$((S * $3))
  local ox=$MAIN_X oy=$MAIN_Y
  click $((CELL_L + S * 30)) $((CELL_T + S * 20))
  wait_window $((S * DIALOG_W)) $((S * DIALOG_H)) "$name" || abort "$name did not open"
  DIALOG_X=$WIN_X
  DIALOG_Y=$WIN_Y
  work_area
  local ex ey
  ex=$((S * $(keep_inside $(((ox + dx) / S)) "$DIALOG_W" "$WA_L" "$WA_R")))
  ey=$((S * $(keep_inside $(((oy + dy) / S)) "$DIALOG_H" "$WA_T" "$WA_B")))
  [ "$DIALOG_X,$DIALOG_Y" = "$ex,$ey" ] ||
    fail "$name is at ($DIALOG_X,$DIALOG_Y), expected ($ex,$ey): the main window's ($ox,$oy) + ($dx,$dy) kept inside the work area"
}

# The private D-Bus session bus and the AT-SPI bus with its registry (at-spi2-core) that a
# desktop session has, for the flows that speak to assistive technologies.
a11y_launcher=/usr/libexec/at-spi-bus-launcher
a11y_bus_pid=
a11y_launcher_pid=
a11y_env= # GSETTINGS_BACKEND before the buses started: "set:VALUE", or empty where it was unset

# Prints the packages that e2e_start_a11y_buses needs and does not find, each after a space.
e2e_a11y_buses_missing() {
  command -v dbus-daemon >/dev/null || printf ' dbus-daemon'
  [ -x "$a11y_launcher" ] || printf ' at-spi2-core'
}

# Starts a private session bus (dbus-daemon) and sets session_bus to its address, without making
# it the session's. On failure returns 1 with the reason in a11y_error. e2e_stop_a11y_buses ends
# it, also one stopped (SIGSTOP) meanwhile.
e2e_start_session_bus() {
  a11y_error=
  if ! dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" \
    4>"$work/bus.pid" 2>"$work/bus.log"; then
    a11y_error="dbus-daemon did not start: $(cat "$work/bus.log")"
    return 1
  fi
  a11y_bus_pid=$(head -n1 "$work/bus.pid")
  session_bus=$(head -n1 "$work/bus")
}

# Starts the buses and waits up to five seconds for the accessibility bus to answer. Exports
# DBUS_SESSION_BUS_ADDRESS, and GSETTINGS_BACKEND=memory: the launcher keeps the accessibility
# setting in GSettings, in memory here, so that a flow neither writes the user's settings nor meets
# another flow's running beside it. On failure returns 1 with the reason in a11y_error. The buses
# end with e2e_stop_a11y_buses, which e2e_cleanup calls.
e2e_start_a11y_buses() {
  a11y_env=${GSETTINGS_BACKEND+set:$GSETTINGS_BACKEND}
  # The accessibility bus is the one that the launcher says, never one named from outside.
  unset AT_SPI_BUS_ADDRESS
  e2e_start_session_bus || return 1
  export DBUS_SESSION_BUS_ADDRESS=$session_bus
  export GSETTINGS_BACKEND=memory
  "$a11y_launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
  a11y_launcher_pid=$!
  local address
  for _ in $(seq 50); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null) && [ -n "$address" ] && return 0
    sleep 0.1
  done
  a11y_error="the accessibility bus did not start: $(cat "$work/launcher.log")"
  return 1
}

# Sets PROPERTY of org.a11y.Status (IsEnabled, ScreenReaderEnabled) to true or false, as a
# settings panel or a screen reader does. Usage: e2e_set_a11y_status PROPERTY true|false
e2e_set_a11y_status() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$1" "variant:boolean:$2" \
    >/dev/null
}

# Ends the buses that run; once the launcher has ended, the environment is as it was before
# e2e_start_a11y_buses (no session bus address).
e2e_stop_a11y_buses() {
  if [ -n "$a11y_launcher_pid" ]; then
    kill "$a11y_launcher_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$a11y_launcher_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$a11y_launcher_pid" 2>/dev/null || true
    wait "$a11y_launcher_pid" 2>/dev/null || true
    a11y_launcher_pid=
    unset DBUS_SESSION_BUS_ADDRESS
    if [ -n "$a11y_env" ]; then export GSETTINGS_BACKEND=${a11y_env#set:}; else unset GSETTINGS_BACKEND; fi
  fi
  if [ -n "$a11y_bus_pid" ]; then
    # A stopped daemon takes the signal once it runs again.
    kill "$a11y_bus_pid" 2>/dev/null || true
    kill -CONT "$a11y_bus_pid" 2>/dev/null || true
    a11y_bus_pid=
  fi
}

# Runs the AT-SPI client SCRIPT (a Python file beside this one) with ARGS, shows what it said, and
# fails under WHAT unless it ends with 0. Usage: e2e_client WHAT SCRIPT [ARGS...]
e2e_client() {
  local what=$1 script=$2 status
  shift 2
  /usr/bin/python3 -u "$(dirname "${BASH_SOURCE[0]}")/$script" "$@" >"$work/client.out" 2>&1
  status=$?
  cat "$work/client.out"
  [ "$status" -eq 0 ] || fail "$what failed (status $status)"
}
