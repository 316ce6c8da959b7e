#!/usr/bin/env bash
# Runs a bench script as the start-up script of a scratch home in a tmux pane and prints
# the number it displays: nanoseconds per loop iteration (bench/loop.vm, target at most 50)
# or per call of a small user function with its loop step (bench/call.vm, target at most
# 300). clock() counts microseconds of processor time.
# usage: bench/run.sh bench/loop.vm [path/to/velmo]
set -euo pipefail
script=$(realpath "$1")
velmo=$(realpath "${2:-build/velmo}")
home=$(mktemp -d)
sock=velmo-bench-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$home"' EXIT
cp "$script" "$home/.velmorc"
tmux -L "$sock" new-session -d -x 100 -y 30 "HOME=$home $velmo"
for _ in $(seq 1 600); do
  if tmux -L "$sock" capture-pane -p | grep -q '^>> '; then break; fi
  sleep 0.1
done
tmux -L "$sock" capture-pane -p | grep -E '^ +[0-9.]+ *$' | tail -1 | tr -d ' '
