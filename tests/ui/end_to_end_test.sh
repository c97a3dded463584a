#!/usr/bin/env bash
# End-to-end test of TarvoKVR on a virtual X display: starts the real program from a copy
# of the application folder, runs a macro from the macro menu with the keyboard, checks
# that a second start only brings the first window to the front, records a macro through
# the menus (create a KVR, mark it in the grid, clone it), saves it, runs it from the
# macro menu, closes the window, answers the exit question and checks the macro file and
# the project folder that was saved.
# Usage: end_to_end_test.sh BUILD_APP_DIR
set -uo pipefail

if [ -z "${TARVO_E2E_INSIDE:-}" ]; then
  WORK="$(mktemp -d /tmp/tarvo_e2e.XXXXXX)"
  trap 'rm -rf "$WORK"' EXIT
  cp -a "$1" "$WORK/app" || exit 1
  rm -rf "$WORK/app/Projects" "$WORK/app/TarvoKVR.ini"
  mkdir -p "$WORK/app/Macro" "$WORK/tmp"
  printf 'Создаёт два KVR\r\n<--- Begin Macro --->\r\nIInsertConst(7)\r\nICreateKVR(E2E,end to end)\r\n' \
    >"$WORK/app/Macro/e2e.mrs"
  if [ -n "${TARVO_STORAGE_PORT:-}" ]; then
    printf '[StorageDB]\r\nHost=127.0.0.1\r\nPort=%s\r\nLogin=root\r\nPassword=\r\nName=KVRST_E2E\r\n' \
      "$TARVO_STORAGE_PORT" >"$WORK/app/TarvoKVR.ini"
  fi
  # The single-instance lock and socket live in TMPDIR: this test never meets a program
  # the user runs.
  export TMPDIR="$WORK/tmp" TARVO_E2E_INSIDE=1 WORK
  timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  exit $?
fi

APP="$WORK/app"
CAPTION="Tarvo KVR Laboratory 4.33"
fail() { echo "FAIL: $*"; [ -n "${PID:-}" ] && kill "$PID" 2>/dev/null; exit 1; }

# Waits (up to $2 tenths of a second) for a visible window named $1; prints its id.
wait_window() {
  local id
  for _ in $(seq "${2:-150}"); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
key() { xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.3; }

"$APP/TarvoKVR" -d >"$WORK/program.log" 2>&1 &
PID=$!

# Without a storage server the connection error comes first: OK closes it.
for _ in $(seq 50); do
  if ERR="$(xdotool search --onlyvisible --name '^Ошибка !$' 2>/dev/null | head -1)" && [ -n "$ERR" ]; then
    xdotool windowfocus --sync "$ERR"; key Return; break
  fi
  xdotool search --onlyvisible --name "^$CAPTION\$" >/dev/null 2>&1 && break
  sleep 0.1
done
MAIN="$(wait_window "$CAPTION")" || fail "the main window did not appear"
xdotool windowfocus --sync "$MAIN"
sleep 0.5

# A second start brings the first window to the front and exits 0 without a window.
timeout 20 "$APP/TarvoKVR" -d >"$WORK/second.log" 2>&1
[ $? -eq 0 ] || fail "the second start did not exit with 0"
kill -0 "$PID" 2>/dev/null || fail "the first program ended at the second start"
[ "$(xdotool search --onlyvisible --name "^$CAPTION\$" | wc -l)" -eq 1 ] || fail "a second main window"

# Macro menu with the keyboard: Alt opens the menu bar at "KVR"; "Правка", "Макросы";
# Down opens it at "Начать запись макроса", Up wraps to its last item, "Выполнить
# макрос"; Right opens the folder's menu at e2e.mrs; Return runs it.
open_macro_menu() { xdotool windowfocus --sync "$MAIN"; key alt; key Right Right Down; }
open_macro_menu
key Up Right
key Return
sleep 0.5

# Recording: "Начать запись макроса" opens the recording editor beside the window.
open_macro_menu
key Return
wait_window "Редактор записываемого макроса" 50 >/dev/null || fail "no recording editor"
xdotool windowfocus --sync "$MAIN"
sleep 0.3
# "Создать KVR..." is the first item of "KVR".
key alt
key Down Return
# The grid has the focus: Ctrl+Home goes to the check box of row 0, Space marks it.
key ctrl+Home space
# "Клонировать маркированные KVR" is the next enabled item of "KVR".
key alt
key Down Down Return
sleep 0.3
# While recording, "Прекратить запись макроса..." is the first enabled item.
open_macro_menu
key Return
DIALOG="$(wait_window "Новый макрос" 50)" || fail "no new macro dialog"
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 80 "rec"
key Return
# The folder chooser starts in Macro: Return takes it.
sleep 1
key Return
for _ in $(seq 50); do [ -f "$APP/Macro/rec.mrs" ] && break; sleep 0.1; done
[ -f "$APP/Macro/rec.mrs" ] || fail "the recorded macro was not saved"
printf '<--- Begin Macro --->\r\nICreateKVR(KVR,New KVR)\r\nISelectKVR(0)\r\nIClone()\r\n' >"$WORK/expected.mrs"
cmp -s "$APP/Macro/rec.mrs" "$WORK/expected.mrs" || fail "rec.mrs holds $(od -c "$APP/Macro/rec.mrs" | head -5)"

# The new macro is in the menu at once, after e2e.mrs.
open_macro_menu
key Up Right
key Down Return
sleep 0.5

# "Выход" is the last item of the "KVR" menu.
xdotool windowfocus --sync "$MAIN"
key alt
key Down Up Return
# The question is a second window with the main window's caption.
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --name "^$CAPTION\$" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --name "^$CAPTION\$" 2>/dev/null | wc -l)" -ge 2 ] || fail "no exit question"
# The question preselects "Нет"; Shift+Tab moves to "Да".
sleep 0.3
key shift+Tab space

for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end after the exit question"
wait "$PID"; STATUS=$?
[ "$STATUS" -eq 0 ] || fail "the program ended with $STATUS"

# e2e.mrs made E2E and Const=7; recording added KVR and its clone; the recorded macro
# added a KVR and cloned both marked ones: seven KVRs, the first two at the end.
PROJECT="$APP/Projects"
[ -f "$PROJECT/kvrcount" ] || fail "no project saved"
[ -f "$PROJECT/6.kvr" ] && [ ! -f "$PROJECT/7.kvr" ] || fail "not seven KVRs: $(ls "$PROJECT")"
grep -q "E2E" "$PROJECT/5.kvr" || fail "5.kvr is not the KVR e2e.mrs created"
grep -q "Const=7" "$PROJECT/6.kvr" || fail "6.kvr is not the constant"
for i in 0 1 2 3 4; do grep -q "New KVR" "$PROJECT/$i.kvr" || fail "$i.kvr is not a recorded KVR"; done
echo "PASS"
