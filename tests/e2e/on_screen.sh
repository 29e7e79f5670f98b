#!/usr/bin/env bash
# Every window of the program opens where the user can see and reach it. E2E_CASE chooses the
# screen:
#   fit       1920 x 1080 with Xft.dpi 144: scale 2 would make the main window 1524 x 1190, so the
#             program takes scale 1 and says so in one line on its error stream
#   named     the same with KIV_SCALE=2: the user's choice is kept, without a word; the main
#             window, taller than the screen, starts at its top, and the dialog opens inside it
#   tiny      320 x 200: the main window at the screen's top-left, its property cells answer, and
#             both dialogs open inside the screen
#   junk      3840 x 2160 with an Xft.dpi that is no plain decimal number (E2E_XFT_DPI: 1e9, inf,
#             0x120), which is as if none were set: scale 1, although scale 3 would fit
#   hostile   another client sends the main window a synthetic ConfigureNotify that puts it at
#             (5000, 3000): it is not believed, and the dialog opens beside the real main window;
#             then another client really moves the main window mostly off the screen: the dialog
#             beside it is kept inside; the main window takes input again after both
#   workarea  a desktop's _NET_WORKAREA of 900 x 700 at (100, 50): the main window is centred in
#             it, and a dialog beside the main window moved near its bottom stays inside it
#   home      3840 x 2160 whose server has Xft.dpi E2E_XFT_DPI (192, or empty for none) while the
#             resource files of the home folder (.Xdefaults, .Xdefaults-HOST, .Xresources) say
#             another: only the server's counts, so both backends take scale 2 with it and 1
#             without it, and say nothing
# Usage: on_screen.sh ARRAYBUTTON XCLOSE KEEP_DIR (E2E_CASE, and E2E_XCONFIGURE or E2E_XFT_DPI
# where the case needs them)
set -uo pipefail
PROGRAM=$1
XCLOSE=$2
KEEP=$3
case ${E2E_CASE:-} in
  fit) SCREEN_W=1920 SCREEN_H=1080 XFT_DPI=144 ;;
  named) SCREEN_W=1920 SCREEN_H=1080 XFT_DPI=144 S=2 ;;
  tiny) SCREEN_W=320 SCREEN_H=200 ;;
  junk) SCREEN_W=3840 SCREEN_H=2160 XFT_DPI=$E2E_XFT_DPI ;;
  hostile) ;;
  workarea) WORKAREA="100 50 900 700" ;;
  home)
    SCREEN_W=3840 SCREEN_H=2160 XFT_DPI=$E2E_XFT_DPI
    if [ -n "$XFT_DPI" ]; then S=2 HOME_DPI=96; else S=1 HOME_DPI=192; fi
    ;;
  *) echo "FAIL: unknown E2E_CASE '${E2E_CASE:-}'"; exit 1 ;;
esac
source "$(dirname "$0")/e2e_lib.sh"

PEN_W=189
PEN_H=238
MIXER_W=211
MIXER_H=448

# The program's errors so far must be the one expected line; it is then set aside, so that the
# final check finds only what comes after it.
expect_note() {
  local pattern=$1 lines
  for _ in $(seq 20); do [ -s "$work/err" ] && break; sleep 0.1; done
  lines=$(wc -l <"$work/err")
  { [ "$lines" -eq 1 ] && grep -q -- "$pattern" "$work/err"; } ||
    fail "expected one line matching '$pattern' on the error stream, found: $(head -c 2000 "$work/err")"
  mv "$work/err" "$work/err.expected"
}

# Tool "line" (tool 2, logical 223, 13, 100 x 40 in the main window) pressed: the main window
# takes input.
line_tool_answers() {
  local l=$((MAIN_X + S * 223)) t=$((MAIN_Y + S * 13))
  click $((l + S * 50)) $((t + S * 20))
  expect_pixels "$1" "$l $t 202020 line-top-left" \
    "$((l + S * 100 - 1)) $((t + S * 40 - 1)) FFFFFF line-bottom-right" \
    "$((l + 4 * S)) $((t + 4 * S)) F0F0F0 line-face"
}

if [ "$E2E_CASE" = home ]; then
  export HOME=$work/home
  unset XENVIRONMENT
  mkdir -p "$HOME"
  for file in .Xdefaults ".Xdefaults-$(hostname)" .Xresources; do
    echo "Xft.dpi: $HOME_DPI" >"$HOME/$file"
  done
fi

e2e_start

case $E2E_CASE in
  fit)
    expect_note "asks for scale 2, .* only at scale 1"
    property_cell 0
    DIALOG_W=$PEN_W DIALOG_H=$PEN_H
    open_dialog "the pen-width dialog" 104 82
    click $((DIALOG_X + 125)) $((DIALOG_Y + 52))
    wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after cancel)"
    ;;
  junk | home) ;;  # the main window at its scale, centred, and nothing on the error stream
  named)
    property_cell 0
    DIALOG_W=$PEN_W DIALOG_H=$PEN_H
    open_dialog "the pen-width dialog" 104 82
    click $((DIALOG_X + S * 125)) $((DIALOG_Y + S * 52))
    wait_window_gone $((S * DIALOG_W)) $((S * DIALOG_H)) "pen-width (after cancel)"
    ;;
  tiny)
    # The pen-width cell answers: it is drawn down while its dialog shows, at the screen's top.
    property_cell 0
    DIALOG_W=$PEN_W DIALOG_H=$PEN_H
    open_dialog "the pen-width dialog" 104 82
    pixels_of cell F0F0F0 202020 FFFFFF
    expect_pixels "the pen-width cell pressed while its dialog is shown" "${probes[@]}"
    click $((DIALOG_X + 125)) $((DIALOG_Y + 52))
    wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after cancel)"
    pixels_of cell C0C0C0 808080 808080
    expect_pixels "the pen-width cell up again" "${probes[@]}"
    # The colour mixer, wider than what is left right of its place, moves left to fit.
    property_cell 1
    DIALOG_W=$MIXER_W DIALOG_H=$MIXER_H
    open_dialog "the colour mixer" 114 112
    "$XCLOSE" colormixer || fail "xclose found no colour mixer"
    wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after its close box)"
    ;;
  hostile)
    main=$(windows | awk -v w="$MAIN_W" -v h="$MAIN_H" '$4 == w && $5 == h { print $1; exit }')
    "$E2E_XCONFIGURE" "$main" 5000 3000 || fail "xconfigure could not reach the main window"
    # The false report is not believed: the dialog opens beside where the main window really is.
    property_cell 0
    DIALOG_W=$PEN_W DIALOG_H=$PEN_H
    open_dialog "the pen-width dialog after the false report" 104 82
    click $((DIALOG_X + 125)) $((DIALOG_Y + 52))
    wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after cancel)"
    # A real move by another client that leaves the main window mostly off the screen: the
    # dialog beside it is kept inside.
    home_x=$MAIN_X home_y=$MAIN_Y
    xdotool windowmove --sync "$main" 1200 900
    MAIN_X=1200 MAIN_Y=900
    property_cell 0
    open_dialog "the pen-width dialog beside a main window moved off the screen" 104 82
    click $((DIALOG_X + 125)) $((DIALOG_Y + 52))
    wait_window_gone "$DIALOG_W" "$DIALOG_H" "pen-width (after the second cancel)"
    xdotool windowmove --sync "$main" "$home_x" "$home_y"
    MAIN_X=$home_x MAIN_Y=$home_y
    line_tool_answers "the main window after the dialogs"
    ;;
  workarea)
    main=$(windows | awk -v w="$MAIN_W" -v h="$MAIN_H" '$4 == w && $5 == h { print $1; exit }')
    xdotool windowmove --sync "$main" 500 400
    wait_window "$MAIN_W" "$MAIN_H" "the moved main window"
    [ "$WIN_X,$WIN_Y" = "500,400" ] || fail "the main window is at ($WIN_X,$WIN_Y) after the move"
    MAIN_X=500 MAIN_Y=400
    property_cell 1
    DIALOG_W=$MIXER_W DIALOG_H=$MIXER_H
    open_dialog "the colour mixer" 114 112
    "$XCLOSE" colormixer || fail "xclose found no colour mixer"
    wait_window_gone "$DIALOG_W" "$DIALOG_H" "colour mixer (after its close box)"
    ;;
esac

e2e_finish
