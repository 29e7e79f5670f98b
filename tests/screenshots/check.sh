#!/usr/bin/env bash
# Draws the README's screenshots (through the replay tool, with the windows' images in either
# pixel order, and the main window at scale 2) and the gallery of looks again and compares them pixel for pixel with the
# pictures kept beside this script.
#   check.sh REPLAY GALLERY PNG_SAME SCRIPT
# Pictures are 0x00BBGGRR; a difference names the file and the first pixel, row by row.
set -euo pipefail
replay=$1 gallery=$2 png_same=$3 script=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The script writes its shots under docs/screenshots of the folder it runs in.
failed=0
"$gallery" "$work/gallery.png" 1
"$png_same" "$here/gallery.png" "$work/gallery.png" || failed=1
# The windows drawn in images of TColor's order, then of the X servers' order.
for option in "" --rgb-images; do
  rm -rf "$work/docs" && mkdir -p "$work/docs/screenshots"
  (cd "$work" && "$replay" $option "$script" >/dev/null)
  for name in main penwidth colormixer; do
    "$png_same" "$here/$name.png" "$work/docs/screenshots/$name.png" || failed=1
  done
done
# The main window on a screen of scale 2, from the script beside the first one.
rm -rf "$work/docs" && mkdir -p "$work/docs/screenshots"
(cd "$work" && "$replay" --scale 2 "$(dirname "$script")/scale2.txt" >/dev/null)
"$png_same" "$here/main-scale2.png" "$work/docs/screenshots/main-scale2.png" || failed=1
[ $failed = 0 ] && echo "screenshots: every pixel as before"
exit $failed
