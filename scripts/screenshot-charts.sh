#!/usr/bin/env bash
# Makes docs/editor.png (the KVR editor zoomed into a curve) and docs/planshet.png (the
# chart window of the example template) on a virtual X display, from the demo project.
# Usage: scripts/screenshot-charts.sh [APP_DIR] [DEMO_PROJECT]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
APP_SRC="${1:-$ROOT/build/app}"
DEMO="${2:-$ROOT/build/tools/demo_project}"

if [ -z "${TARVO_SHOT_INSIDE:-}" ]; then
  [ -x "$APP_SRC/TarvoKVR" ] && [ -x "$DEMO" ] || { echo "build TarvoKVR and demo_project first" >&2; exit 1; }
  WORK="$(mktemp -d /tmp/tarvo_charts.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$APP_SRC" "$WORK/app"
  rm -rf "$WORK/app/Projects" "$WORK/app/TarvoKVR.ini"
  mkdir -p "$WORK/app/Macro" "$WORK/tmp" "$ROOT/docs"
  "$DEMO" "$WORK/app/Projects"
  printf '<--- Begin Macro --->\r\nIEditKVR(1)\r\n' >"$WORK/app/Macro/edit.mrs"
  export TMPDIR="$WORK/tmp" TARVO_SHOT_INSIDE=1 WORK ROOT
  timeout 120 "$ROOT/scripts/virtual-display.sh" 1200x800 "$0" "$@"
  echo "written: $ROOT/docs/editor.png $ROOT/docs/planshet.png"
  exit 0
fi

key() { xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.3; }
# Starts the program with its arguments and waits for a window named $1; prints its id.
start_for() {
  local name="$1"; shift
  "$WORK/app/TarvoKVR" "$@" >/dev/null 2>&1 &
  PID=$!
  for _ in $(seq 200); do
    ERR="$(xdotool search --onlyvisible --name '^Ошибка !$' 2>/dev/null | head -1 || true)"
    if [ -n "$ERR" ]; then xdotool windowfocus --sync "$ERR"; key Return; continue; fi
    WIN="$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)"
    [ -n "$WIN" ] && { xdotool windowmove "$WIN" 0 0 windowsize "$WIN" 1200 800; sleep 1; return 0; }
    sleep 0.1
  done
  echo "no window $name" >&2
  return 1
}

start_for "ГК" -d -m '\Macro\edit.mrs'
xdotool windowfocus --sync "$WIN"
key ctrl+Tab
sleep 0.5
xdotool mousemove 350 200 mousedown 1 mousemove 600 300 mousemove 800 480 mouseup 1
sleep 0.5
xdotool mousemove 560 330
sleep 0.5
import -window root "$ROOT/docs/editor.png"
kill "$PID"; wait "$PID" 2>/dev/null || true

start_for "Планшет: Пример планшета" -d -t example.ini
xdotool mousemove 500 420
sleep 0.5
import -window root "$ROOT/docs/planshet.png"
kill "$PID"; wait "$PID" 2>/dev/null || true
