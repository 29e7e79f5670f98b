# Orca, the screen reader, for the end-to-end flows: a private D-Bus session, the AT-SPI bus with
# the screen reader enabled on it, speech-dispatcher whose only voice appends each spoken text to a
# file, and Orca speaking through it; then `hear`, `keys` and `mark` for the flow.
#
# Sourced after e2e_lib.sh, with e2e_start_program defined as the flow needs it: the server
# starts here, then the buses, speech and Orca; the program's start is held back as
# e2e_launch_program, for the flow to take once Orca listens. Everything lives in a temporary HOME
# with its own XDG folders, and every process started here ends on exit. Exits 77 (skipped) only
# when the packages are missing.

speechd_modules=/usr/lib/speech-dispatcher-modules
missing=
command -v orca >/dev/null || missing+=" orca"
command -v speech-dispatcher >/dev/null || missing+=" speech-dispatcher"
[ -x "$speechd_modules/sd_generic" ] || missing+=" speech-dispatcher(sd_generic)"
missing+=$(e2e_a11y_buses_missing)
/usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null || missing+=" python3-pyatspi/python3-speechd"
if [ -n "$missing" ]; then
  echo "SKIP: not installed:$missing (scripts/setup installs them)"
  exit 77
fi

# A home of its own: nothing that Orca, speech-dispatcher, GLib or GStreamer write lands outside.
export HOME=$work/home
export XDG_RUNTIME_DIR=$work/run
export XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CACHE_HOME=$HOME/.cache
export TMPDIR=$work/tmp
export GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS

speech=$work/speech.txt
orca_log=$work/orca-debug.txt
: >"$speech"

speechd_pid=
orca_pid=
# Orca completes its shutdown on SIGTERM, yet its process may stay on (a speech client's thread
# still reading); one still there after five seconds is killed, and its log, written a line at a
# time, is whole all the same.
stop_orca() {
  [ -n "$orca_pid" ] || return 0
  kill "$orca_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$orca_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
  orca_pid=
}

stop_all() {
  stop_orca
  # What Orca said and its debug log stay beside the screenshots of the run.
  cp "$speech" "$orca_log" "$KEEP/" 2>/dev/null
  [ -n "$speechd_pid" ] && kill "$speechd_pid" 2>/dev/null
  e2e_cleanup
}
trap stop_all EXIT

# The server first, then the buses, speech and Orca, and the program last: e2e_start starts the
# server and the program, so its program step is held back here for the flow to take.
eval "$(declare -f e2e_start_program | sed '1s/e2e_start_program/e2e_launch_program/')"
e2e_start_program() { :; }
e2e_start

e2e_start_a11y_buses || abort "$a11y_error"
# What a desktop sets when its user turns the screen reader on.
for property in IsEnabled ScreenReaderEnabled; do
  e2e_set_a11y_status $property true || abort "org.a11y.Status $property could not be set"
done

# speech-dispatcher with one output module, the generic one, whose synthesis command appends
# each text to a file: what Orca says is what that file holds, a line each. The module still opens
# an audio device, which is ALSA's null one.
speechd_conf=$XDG_CONFIG_HOME/speech-dispatcher
mkdir -p "$speechd_conf/modules"
cat >"$speechd_conf/speechd.conf" <<END
LogLevel 3
LogDir "$work"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
LanguageDefaultModule "en" "capture"
END
cat >"$speechd_conf/modules/capture.conf" <<'END'
GenericExecuteSynth "printf '%s\\n' \'$DATA\' >>\"$SPEECH_FILE\""
AddVoice "en" "MALE1" "capture"
GenericLanguage "en" "en" "utf-8"
END
export SPEECH_FILE=$speech
socket=$XDG_RUNTIME_DIR/speechd.sock
export SPEECHD_ADDRESS=unix_socket:$socket
speech-dispatcher --run-single --timeout 0 --config-dir "$speechd_conf" \
  --module-dir "$speechd_modules" --socket-path "$socket" --pid-file "$work/speechd.pid" \
  >"$work/speechd.out" 2>&1 &
speechd_pid=$!
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || abort "speech-dispatcher did not start: $(cat "$work/speechd.out")"

# Orca's settings, as its own preferences dialog writes them: speech through speech-dispatcher's
# default module, no sounds, no braille.
mkdir -p "$XDG_DATA_HOME/orca"
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'END'
{
  "general": {
    "enableSpeech": true,
    "speechServerFactory": "speechdispatcherfactory",
    "speechServerInfo": null,
    "enableSound": false,
    "enableBraille": false,
    "enableTutorialMessages": false,
    "startingProfile": ["Default", "default"]
  },
  "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
  "pronunciations": {},
  "keybindings": {}
}
END
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_run.py" "$(command -v orca)" "$orca_log" --replace \
  >"$work/orca.out" 2>&1 &
orca_pid=$!
disown "$orca_pid" # its end by SIGKILL is expected, not worth the shell's notice

# What Orca said since the mark (a line count of the speech file), one text a line.
mark=0
mark() { mark=$(wc -l <"$speech"); }
heard() { tail -n +$((mark + 1)) "$speech"; }

# Waits up to ten seconds for PHRASE (an extended regular expression, any case) in what Orca said
# since the mark.
hear() {
  local phrase=$1 what=$2
  for _ in $(seq 100); do
    # Read to the end: under pipefail a grep -q that stops at the first match fails the
    # pipeline whenever tail, still writing, dies of the closed pipe.
    heard | grep -iE -- "$phrase" >/dev/null && return 0
    sleep 0.1
  done
  fail "$what: '$phrase' not heard; heard since: $(heard | tr '\n' '|' | grep . || echo nothing)"
  return 1
}

# Keys as the user types them, through the server (XTEST); the mark is set just before.
keys() {
  mark
  xdotool key --delay 150 "$@"
}

# On failure the report also gives what Orca said and the tail of its debug log.
eval "$(declare -f e2e_report | sed '1s/e2e_report/e2e_report_plain/')"
e2e_report() {
  stop_orca
  if [ "$failures" -ne 0 ]; then
    echo "--- what Orca said"
    cat "$speech"
    echo "--- the tail of Orca's debug log"
    tail -n 60 "$orca_log"
  fi
  e2e_report_plain
}

# Since the program started (log line LOG_START), Orca always found the active window and met no
# error naming APP. (Before it, at Orca's own start, there is no window to find.)
orca_check_log() {
  local log_start=$1 app=$2 errors
  tail -n +$((log_start + 1)) "$orca_log" >"$work/orca-since.txt"
  grep -q "Unable to find active window" "$work/orca-since.txt" &&
    fail "Orca's debug log says 'Unable to find active window'"
  errors=$(grep -iE "error|exception|traceback" "$work/orca-since.txt" | grep -i "$app")
  [ -z "$errors" ] || fail "Orca's debug log has errors naming the program: $(head -c 2000 <<<"$errors")"
}
