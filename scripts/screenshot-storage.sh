#!/usr/bin/env bash
# Makes docs/storage-browser.png: the storage browser with a few groups and logging
# curves, the preview of one curve on, on a virtual X display (Xvfb). A private storage
# server runs in a temporary folder for it. Uses the application folder of the build
# (build/app by default).
# Usage: scripts/screenshot-storage.sh [APP_DIR] [OUTPUT.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
APP_SRC="${1:-$ROOT/build/app}"
OUT="${2:-$ROOT/docs/storage-browser.png}"

if [ -z "${TARVO_SHOT_INSIDE:-}" ]; then
  [ -x "$APP_SRC/TarvoKVR" ] || { echo "no TarvoKVR in $APP_SRC: build first" >&2; exit 1; }
  WORK="$(mktemp -d /tmp/tarvo_shot.XXXXXX)"
  export TARVO_STORAGE_DIR="$WORK/storage"
  unset TARVO_STORAGE_PORT
  trap '"$ROOT/scripts/storage-server.sh" stop >/dev/null 2>&1 || true; rm -rf "$WORK"' EXIT
  cp -a "$APP_SRC" "$WORK/app"
  rm -rf "$WORK/app/Projects" "$WORK/app/TarvoKVR.ini"
  mkdir -p "$WORK/tmp" "$(dirname "$OUT")"
  "$ROOT/scripts/storage-server.sh" start >/dev/null
  "$ROOT/scripts/storage-server.sh" configure "$WORK/app/TarvoKVR.ini"

  # Three logging curves over 1200..1450 m as text exchange files (name, comment, axis
  # texts, attributes, then X;Y pairs).
  python3 - "$WORK" <<'EOF'
import math, sys
work = sys.argv[1]
curves = [("ГК", "Гамма-каротаж", "мкР/ч", lambda d: 8 + 4 * math.sin(d / 7) + 3 * math.sin(d / 1.3)),
          ("НГК", "Нейтронный гамма-каротаж", "у.е.", lambda d: 2.5 + math.cos(d / 11) + 0.4 * math.sin(d / 0.9)),
          ("ПС", "Потенциалы собственной поляризации", "мВ", lambda d: -40 + 25 * math.tanh(math.sin(d / 19)))]
for name, comment, unit, f in curves:
    lines = [name, comment, "Глубина", "Глубина по кабелю", "м", name, comment, unit]
    lines = [l + ";" for l in lines] + ["3", "Скважина;string_t;112-бис;;", "Куст;integer_t;7;;",
                                        "Дата;string_t;01.12.2026;;"]
    points = [(1200 + i * 0.1, f(1200 + i * 0.1)) for i in range(2501)]
    for k in range(0, len(points), 6):
        lines.append("".join("%.1f;%.3f;" % p for p in points[k:k + 6]))
    with open("%s/%s.txt" % (work, name), "w", encoding="utf-8") as out:
        out.write("\r\n".join(lines) + "\r\n")
EOF
  import=(); for n in ПС НГК ГК; do import+=(--file "$WORK/$n.txt" -c 'IRunExtFunction(\Modules\exmod.dll,AFImportTxt)'); done
  "$WORK/app/kvrbatch" --app-dir "$WORK/app" --no-save "${import[@]}" -c 'ISelectAllKVR()' \
    -c 'ISaveSTKVR(\)' -c 'ISaveSTKVR(\Скважина 112-бис\Каротаж 01.12.2026\)' \
    -c 'IMakeSTGroup(\Скважина 114\)' -c 'IMakeSTGroup(\Эталоны\)' -c 'IMakeSTGroup(\Градуировки\)' >/dev/null
  export TMPDIR="$WORK/tmp" TARVO_SHOT_INSIDE=1 WORK OUT
  timeout 120 "$ROOT/scripts/virtual-display.sh" 1280x800 "$0" "$@"
  echo "written: $OUT"
  exit 0
fi

CAPTION="Tarvo KVR Laboratory 4.33"
key() { xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.3; }
find_window() {  # the visible window captioned $1, waited for
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "the window \"$1\" did not appear" >&2; exit 1; }
  echo "$id"
}
"$WORK/app/TarvoKVR" -d >/dev/null 2>&1 &
PID=$!
trap 'kill $PID 2>/dev/null || true' EXIT
MAIN="$(find_window "$CAPTION")"
xdotool windowmove "$MAIN" 0 0 windowsize "$MAIN" 1280 800
sleep 1
xdotool windowfocus --sync "$MAIN"
# Alt opens the menu bar at "KVR"; "Вид" is four steps right, "Хранилище..." its first item.
key alt
key Right Right Right Right Down
key Return
BROWSER="$(find_window "Хранилище")"
xdotool windowmove "$BROWSER" 0 0 windowsize "$BROWSER" 1000 600
sleep 0.5
xdotool windowfocus --sync "$BROWSER"
# The list has the focus: the third row from the end is the curve ГК; Ctrl+P shows its
# preview.
key End Up Up
key ctrl+p
sleep 1
import -window "$BROWSER" "$OUT"
