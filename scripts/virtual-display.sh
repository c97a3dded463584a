#!/usr/bin/env bash
# Runs a command on a private virtual X display (Xvfb) and stops the display afterwards.
# The server picks a free display number itself (-displayfd), so parallel runs, also of
# other users or containers sharing the machine's X sockets, never meet.
# Usage: virtual-display.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -uo pipefail
SIZE="$1"
shift
FD_FILE="$(mktemp)"
Xvfb -displayfd 3 -screen 0 "${SIZE}x24" -nolisten tcp 3>"$FD_FILE" >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; rm -f "$FD_FILE"' EXIT
for _ in $(seq 100); do
  [ -s "$FD_FILE" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || { echo "virtual-display: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$FD_FILE" ] || { echo "virtual-display: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -1 "$FD_FILE" | tr -d '[:space:]')"
"$@"
