#!/usr/bin/env bash
# check_palette.sh PALETTE SCRATCH: runs examples/palette headless (colour 6, the toggle, colour 9,
# the toggle again) and checks what it reported and what it drew.
set -euo pipefail
palette=$1 scratch=$2
out=$("$palette" --check "$scratch/palette.png")
expected="colour 6: chosen=6 no_colour=0 colour=0xFFFF00
toggle: chosen=6 no_colour=1 colour=0xFFFF00
colour 9: chosen=9 no_colour=1 colour=0xFF0080
toggle: chosen=9 no_colour=0 colour=0xFF0080"
if [ "$out" != "$expected" ]; then
  printf 'check_palette: the palette reported\n%s\ninstead of\n%s\n' "$out" "$expected"
  exit 1
fi

# Probes in the window's client coordinates. The palette lies at (8, 8) with a border of 10 and
# 24-pixel cells 29 pixels apart: cell n's left edge is at 18 + 29 * (n % 4), its top at
# 18 + 29 * (n / 4); each swatch is the cell less 5 pixels all round.
probes=(
  "117 30 80FF00 cell 3's swatch in its colour"
  "59 88 8000FF cell 9's swatch in its colour"
  "49 88 F0F0F0 cell 9's face: down"
  "78 59 C0C0C0 cell 6's face: up again, let up by the press of cell 9"
  "110 110 000000 the toggle cell's cross"
  "107 117 C0C0C0 the toggle cell's face: up after its second click"
  "73 159 8000FF the preview in the colour of cell 9"
)
failed=0
for probe in "${probes[@]}"; do
  read -r x y want what <<<"$probe"
  got=$(convert "$scratch/palette.png" -format "%[hex:p{$x,$y}]" info:)
  if [ "${got:0:6}" != "$want" ]; then
    echo "check_palette: ($x, $y), $what: $got, not $want"
    failed=1
  fi
done
exit $failed
