#!/usr/bin/env bash
# Runs a replay script and compares the state that it prints with the expected text.
#   check.sh REPLAY SCRIPT EXPECTED          the script from a file
#   check.sh REPLAY - EXPECTED SCRIPT        the script from standard input
set -euo pipefail
replay=$1 script=$2 expected=$3
if [ "$script" = - ]; then
  script=$4
  actual=$("$replay" - <"$script")
else
  actual=$("$replay" "$script")
fi
if [ "$actual" != "$(cat "$expected")" ]; then
  echo "replay of $script printed:"; echo "$actual"
  echo "expected:"; cat "$expected"
  exit 1
fi
echo "replay of $(basename "$script"): state as expected"
