#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window with a few KVRs and the module menu open,
# on a virtual X display (Xvfb). Uses the application folder of the build (build/app by
# default; scripts/test.sh or a cmake build makes it).
# Usage: scripts/screenshot.sh [APP_DIR] [OUTPUT.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
APP_SRC="${1:-$ROOT/build/app}"
OUT="${2:-$ROOT/docs/screenshot.png}"

if [ -z "${TARVO_SHOT_INSIDE:-}" ]; then
  [ -x "$APP_SRC/TarvoKVR" ] || { echo "no TarvoKVR in $APP_SRC: build first" >&2; exit 1; }
  WORK="$(mktemp -d /tmp/tarvo_shot.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$APP_SRC" "$WORK/app"
  rm -rf "$WORK/app/Projects" "$WORK/app/TarvoKVR.ini"
  mkdir -p "$WORK/app/Macro/Каротаж" "$WORK/tmp" "$(dirname "$OUT")"
  printf 'Сумма двух верхних KVR\r\n<--- Begin Macro --->\r\nIRunExtFunction(\\Modules\\pairops.dll,EFSumm)\r\n' \
    >"$WORK/app/Macro/Каротаж/Сумма.mrs"
  printf '<--- Begin Macro --->\r\nIInsertDate()\r\n' >"$WORK/app/Macro/Дата.mrs"
  "$WORK/app/kvrbatch" --app-dir "$WORK/app" \
    -c 'ICreateKVR(ГК,Гамма-каротаж)' -c 'ICreateKVR(НГК,Нейтронный гамма-каротаж)' \
    -c 'ICreateKVR(ПС,Потенциалы собственной поляризации)' -c 'IInsertConst(2.5)' \
    -c 'ISelectKVR(1)' -c 'ISelectKVR(2)' >/dev/null 2>&1 || true
  export TMPDIR="$WORK/tmp" TARVO_SHOT_INSIDE=1 WORK OUT
  timeout 120 "$ROOT/scripts/virtual-display.sh" 1280x800 "$0" "$@"
  echo "written: $OUT"
  exit 0
fi

CAPTION="Tarvo KVR Laboratory 4.33"
# xdotool is tried again when it could not open the display (then it sent nothing).
key() {
  for _ in 1 2 3; do xdotool key --clearmodifiers --delay 80 "$@" 2>/dev/null && break; sleep 0.2; done
  sleep 0.3
}
# The virtual display now and then refuses a connection on a loaded machine: a program
# that could not open it is started again.
for _ in 1 2 3; do
  "$WORK/app/TarvoKVR" -d >"$WORK/program.log" 2>&1 &
  PID=$!
  sleep 1
  kill -0 "$PID" 2>/dev/null && break
  grep -q "could not connect to display" "$WORK/program.log" || break
done
trap 'kill $PID 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  ERR="$(xdotool search --onlyvisible --name '^Ошибка !$' 2>/dev/null | head -1 || true)"
  if [ -n "$ERR" ]; then xdotool windowfocus --sync "$ERR"; key Return; fi
  MAIN="$(xdotool search --onlyvisible --name "^$CAPTION\$" 2>/dev/null | head -1 || true)"
  [ -n "$MAIN" ] && [ -z "$ERR" ] && break
  sleep 0.1
done
[ -n "$MAIN" ] || { echo "the main window did not appear:" >&2; cat "$WORK/program.log" >&2; exit 1; }
# No window manager runs here: the window is given the whole screen by hand.
xdotool windowmove "$MAIN" 0 0 windowsize "$MAIN" 1280 800
sleep 1
xdotool windowfocus --sync "$MAIN"
# Alt opens the menu bar at "KVR"; three steps right is the module menu.
key alt
key Right Right Right Down
key Right
sleep 0.5
import -window root "$OUT"
