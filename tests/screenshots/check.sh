#!/usr/bin/env bash
# Draws the README's screenshots (through the replay tool) and the gallery of looks again and
# compares them pixel for pixel with the pictures kept beside this script.
#   check.sh REPLAY GALLERY PNG_SAME SCRIPT
# Pictures are 0x00BBGGRR; a difference names the file and the first pixel, row by row.
set -euo pipefail
replay=$1 gallery=$2 png_same=$3 script=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The script writes its shots under docs/screenshots of the folder it runs in.
mkdir -p "$work/docs/screenshots"
(cd "$work" && "$replay" "$script" >/dev/null)
"$gallery" "$work/gallery.png" 1
failed=0
for name in main penwidth colormixer gallery; do
  actual=$work/docs/screenshots/$name.png
  [ $name = gallery ] && actual=$work/gallery.png
  "$png_same" "$here/$name.png" "$actual" || failed=1
done
[ $failed = 0 ] && echo "screenshots: every pixel as before"
exit $failed
