#!/usr/bin/env bash
# Runs a replay script and compares the state that it prints with the expected text.
set -euo pipefail
replay=$1 script=$2 expected=$3
actual=$("$replay" "$script")
if [ "$actual" != "$(cat "$expected")" ]; then
  echo "replay of $script printed:"; echo "$actual"
  echo "expected:"; cat "$expected"
  exit 1
fi
echo "replay of $(basename "$script"): state as expected"
