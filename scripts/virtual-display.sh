#!/usr/bin/env bash
# Runs a command on a private virtual X display (Xvfb) and stops the display afterwards.
# The display number is drawn at random from a high range and the server is checked to
# answer before the command starts, so parallel runs, also of other users or containers
# sharing the machine's X sockets, do not meet on the usual :0 or :99.
# Usage: virtual-display.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -uo pipefail
SIZE="$1"
shift
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null' EXIT

for _ in $(seq 10); do
  N=$((300 + RANDOM % 600))
  [ -e "/tmp/.X$N-lock" ] && continue
  Xvfb ":$N" -screen 0 "${SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do
    kill -0 "$XVFB_PID" 2>/dev/null || break
    DISPLAY=":$N" xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
    sleep 0.1
  done
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
[ -n "$XVFB_PID" ] || { echo "virtual-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$N"
"$@"
