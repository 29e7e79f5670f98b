#!/usr/bin/env bash
# Malformed scripts, from a file and from standard input: each is refused with its line and
# reason, exit status 2, and nothing of it runs (the screenshot on its first line is never taken).
set -euo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
long=$(printf 'x%.0s' $(seq 4097))
# script body after the screenshot line | the expected message
cases=(
  "click twice|line 3: 'twice' is not a mouse button (left, right or middle)"
  "move Form1 2147483647 10|line 3: coordinate 2147483647 out of range -32768 to 32767"
  "move -32769 0|line 3: coordinate -32769 out of range -32768 to 32767"
  "move Form1 10 99999999999999999999|line 3: coordinate 99999999999999999999 out of range -32768 to 32767"
  "move Form1 1O 10|line 3: '1O' is not a number"
  "move 10|line 3: usage: move [WINDOW] X Y"
  "key f5|line 3: 'f5' is not a key (tab, shift+tab, space, enter, escape, alt+f4, left, right, up, down, home or end)"
  "close Form2|line 3: no window named 'Form2'"
  "jump|line 3: unknown command 'jump'"
  "# $long|line 3: line longer than 4096 characters"
)
failed=0
for c in "${cases[@]}"; do
  body=${c%%|*} expected=${c#*|}
  script="$work/script.txt" shot="$work/shot.png"
  printf 'shot screen %s\nmove Form1 378 33\n%s\nclick\n' "$shot" "$body" >"$script"
  for source in file stdin; do
    rm -f "$shot"
    status=0
    if [ $source = file ]; then
      message=$("$replay" "$script" 2>&1 >/dev/null) || status=$?
    else
      message=$("$replay" - <"$script" 2>&1 >/dev/null) || status=$?
    fi
    if [ $status -ne 2 ] || [[ "$message" != *"$expected" ]] || [ -e "$shot" ]; then
      echo "FAIL ($source) ${body:0:40}: status $status, message: ${message:0:200}"
      [ -e "$shot" ] && echo "  and the screenshot before the bad line was taken"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "every malformed script refused before running, from a file and from stdin"
exit $failed
