#!/usr/bin/env bash
# End-to-end test of TarvoKVR on a virtual X display: starts the real program from a copy
# of the application folder, runs a macro from the macro menu with the keyboard, checks
# that a second start only brings the first window to the front, records a macro through
# the menus (create a KVR, mark it in the grid, clone it), saves it, runs it from the
# macro menu, closes the window, answers the exit question and checks the macro file and
# the project folder that was saved.
# With DEMO_PROJECT (the demo_project program) the project starts with a 143,999-point
# KVR and four well-log curves, and a second run opens the big KVR in the KVR editor
# (IEditKVR from a start-up macro), zooms with a mouse drag and closes the editor, in
# bounded time.
# Usage: end_to_end_test.sh BUILD_APP_DIR [DEMO_PROJECT]
set -uo pipefail

if [ -z "${TARVO_E2E_INSIDE:-}" ]; then
  WORK="$(mktemp -d /tmp/tarvo_e2e.XXXXXX)"
  trap '[ -n "${TARVO_E2E_KEEP:-}" ] || rm -rf "$WORK"' EXIT
  cp -a "$1" "$WORK/app" || exit 1
  rm -rf "$WORK/app/Projects" "$WORK/app/TarvoKVR.ini"
  if [ -n "${2:-}" ]; then "$2" "$WORK/app/Projects" || exit 1; export E2E_BIG=1; fi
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
  timeout 180 "$(dirname "$0")/../../scripts/virtual-display.sh" 1280x1024 "$0" "$@"
  exit $?
fi

APP="$WORK/app"
CAPTION="Tarvo KVR Laboratory 4.33"
fail() { echo "FAIL: $*"; [ -n "${TARVO_E2E_KEEP:-}" ] && import -window root "$WORK/failure.png"; xdotool search --name ".*" getwindowname %@ 2>/dev/null; [ -n "${PID:-}" ] && kill "$PID" 2>/dev/null; exit 1; }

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
# xdotool is tried again when it could not open the display (then it sent nothing).
key() {
  for _ in 1 2 3; do xdotool key --clearmodifiers --delay 80 "$@" 2>/dev/null && break; sleep 0.2; done
  sleep 0.3
}

# The virtual display now and then refuses a connection on a loaded machine: a program
# that could not open it is started again.
display_refused() { grep -q "could not connect to display" "$1" 2>/dev/null; }
start_program() {
  for _ in 1 2 3; do
    "$APP/TarvoKVR" -d >"$WORK/program.log" 2>&1 &
    PID=$!
    sleep 1
    if kill -0 "$PID" 2>/dev/null || ! display_refused "$WORK/program.log"; then return 0; fi
    wait "$PID" 2>/dev/null
  done
}
start_program

# Without a storage server the connection error comes first: OK closes it (pressed
# again while it stays, in case a key was lost).
MAIN=""
for _ in $(seq 200); do
  ERR="$(xdotool search --onlyvisible --name '^Ошибка !$' 2>/dev/null | head -1)"
  if [ -n "$ERR" ]; then
    xdotool windowfocus --sync "$ERR" 2>/dev/null && key Return
    continue
  fi
  MAIN="$(xdotool search --onlyvisible --name "^$CAPTION\$" 2>/dev/null | head -1)"
  [ -n "$MAIN" ] && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended at start-up: $(cat "$WORK/program.log")"
  sleep 0.1
done
[ -n "$MAIN" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$MAIN"
sleep 0.5

# A second start brings the first window to the front and exits 0 without a window.
for _ in 1 2 3; do
  timeout 20 "$APP/TarvoKVR" -d >"$WORK/second.log" 2>&1
  SECOND=$?
  display_refused "$WORK/second.log" || break
done
[ "$SECOND" -eq 0 ] || fail "the second start did not exit with 0 but $SECOND: $(cat "$WORK/second.log")"
kill -0 "$PID" 2>/dev/null || fail "the first program ended at the second start"
[ "$(xdotool search --onlyvisible --name "^$CAPTION\$" | wc -l)" -eq 1 ] || fail "a second main window"
BASE="$(xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l)"

visible() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }
# Waits until $1 windows are visible (menus are windows of their own).
wait_visible() {
  for _ in $(seq 40); do [ "$(visible)" -eq "$1" ] && return 0; sleep 0.1; done
  return 1
}
# Opens a menu path with the keyboard and chooses its item: $1 the keys that open the
# first menu from the menu bar, $2 the keys of each further level, $3 the levels, $4
# the keys that choose. Each level is checked to have opened; on a miss everything is
# closed and the path tried again (keys can be lost on a loaded machine).
choose() {
  local base; base="$(visible)"
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$MAIN"
    key alt
    key $1
    local opened=1 level
    wait_visible $((base + 1)) || opened=0
    for level in $(seq 2 "$3"); do
      [ "$opened" -eq 1 ] || break
      key $2
      wait_visible $((base + level)) || opened=0
    done
    if [ "$opened" -eq 1 ]; then key $4; return 0; fi
    key Escape Escape Escape Escape
    wait_visible "$base"
  done
  return 1
}

# Macro menu: Alt opens the menu bar at "KVR"; two steps right is "Макросы"; Down opens
# it at its first enabled item, "Начать запись макроса", and Up wraps to its last,
# "Выполнить макрос"; Right opens that at e2e.mrs.
choose "Right Right Down Up" "Right" 2 "Return" || fail "the macro menu did not open"
wait_visible "$BASE" || fail "the macro menu stayed open"
sleep 0.5

# Recording: "Начать запись макроса" opens the recording editor beside the window.
choose "Right Right Down" "" 1 "Return" || fail "the macro menu did not open to record"
wait_window "Редактор записываемого макроса" 50 >/dev/null || fail "no recording editor"
EDITING="$(visible)"
# "Создать KVR..." is the first item of "KVR".
choose "Down" "" 1 "Return" || fail "the KVR menu did not open to create"
wait_visible "$EDITING" || fail "the KVR menu stayed open"
# The grid has the focus: Ctrl+Home goes to the check box of row 0, Space marks it.
xdotool windowfocus --sync "$MAIN"
key ctrl+Home space
# "Клонировать маркированные KVR" is the next enabled item of "KVR".
choose "Down" "" 1 "Down Return" || fail "the KVR menu did not open to clone"
wait_visible "$EDITING" || fail "the KVR menu stayed open"
# While recording, "Прекратить запись макроса..." is the first enabled item.
choose "Right Right Down" "" 1 "Return" || fail "the macro menu did not open to stop"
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
wait_visible "$BASE" || fail "the recording windows stayed open"

# The new macro is in the macro menu at once, after e2e.mrs.
choose "Right Right Down Up" "Right" 2 "Down Return" || fail "the macro menu did not open to run"
wait_visible "$BASE" || fail "the macro menu stayed open"
sleep 0.5

# "Выход" is the last item of the "KVR" menu.
choose "Down" "" 1 "Up Return" || fail "the KVR menu did not open"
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
COUNT=7
[ -n "${E2E_BIG:-}" ] && COUNT=12  # the demo project's five KVRs follow
[ -f "$PROJECT/$((COUNT - 1)).kvr" ] && [ ! -f "$PROJECT/$COUNT.kvr" ] || fail "not $COUNT KVRs: $(ls "$PROJECT")"
grep -q "E2E" "$PROJECT/5.kvr" || fail "5.kvr is not the KVR e2e.mrs created"
grep -q "Const=7" "$PROJECT/6.kvr" || fail "6.kvr is not the constant"
for i in 0 1 2 3 4; do grep -q "New KVR" "$PROJECT/$i.kvr" || fail "$i.kvr is not a recorded KVR"; done


# The KVR editor on the 143,999-point KVR "Big" (now at index 7), modal from a start-up
# macro: it must show within the time bound, zoom by a mouse drag on its chart, and
# close with Ctrl+W; the macro then ends and the main window appears.
if [ -n "${E2E_BIG:-}" ]; then
  printf 'Открывает редактор\r\n<--- Begin Macro --->\r\nIEditKVR(7)\r\n' >"$APP/Macro/edit.mrs"
  START=$(date +%s%N)
  launch_editor() { "$APP/TarvoKVR" -d -m '\Macro\edit.mrs' >"$WORK/program2.log" 2>&1 & PID=$!; }
  launch_editor
  EDITOR=""
  TRIES=1
  for _ in $(seq 300); do
    ERR="$(xdotool search --onlyvisible --name '^Ошибка !$' 2>/dev/null | head -1)"
    if [ -n "$ERR" ]; then xdotool windowfocus --sync "$ERR" 2>/dev/null && key Return; continue; fi
    EDITOR="$(xdotool search --onlyvisible --name '^Big$' 2>/dev/null | head -1)"
    [ -n "$EDITOR" ] && break
    if ! kill -0 "$PID" 2>/dev/null; then
      display_refused "$WORK/program2.log" && [ "$TRIES" -lt 3 ] || fail "the program ended before the editor: $(cat "$WORK/program2.log")"
      TRIES=$((TRIES + 1)); launch_editor
    fi
    sleep 0.1
  done
  [ -n "$EDITOR" ] || fail "the editor of Big did not appear"
  OPENED=$(( ($(date +%s%N) - START) / 1000000 ))
  echo "program start to editor shown: $OPENED ms"
  [ "$OPENED" -lt 20000 ] || fail "the editor took $OPENED ms to appear"
  xdotool windowmove "$EDITOR" 0 0 windowsize "$EDITOR" 1200 800
  sleep 0.5
  xdotool windowfocus --sync "$EDITOR"
  key ctrl+Tab  # the graphic page
  sleep 0.5
  import -window root "$WORK/before.png"
  START=$(date +%s%N)
  for _ in 1 2 3; do
    xdotool mousemove 300 220 mousedown 1 mousemove 500 300 mousemove 700 420 mouseup 1 2>/dev/null && break
    sleep 0.2
  done
  sleep 1
  import -window root "$WORK/after.png"
  [ -n "${TARVO_SHOT_EDITOR:-}" ] && cp "$WORK/after.png" "$TARVO_SHOT_EDITOR"
  DIFF="$(compare -metric AE "$WORK/before.png" "$WORK/after.png" /dev/null 2>&1 || true)"
  [ "${DIFF%% *}" -gt 5000 ] 2>/dev/null || fail "the chart did not change after the drag ($DIFF pixels)"
  xdotool windowfocus --sync "$EDITOR"
  key ctrl+w
  MAIN=""
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Big$' >/dev/null 2>&1 || {
      MAIN="$(xdotool search --onlyvisible --name "^$CAPTION\$" 2>/dev/null | head -1)"; [ -n "$MAIN" ] && break; }
    sleep 0.1
  done
  [ -n "$MAIN" ] || fail "the editor did not close, or the main window did not follow"
  CLOSED=$(( ($(date +%s%N) - START) / 1000000 ))
  echo "zoom and close: $CLOSED ms"
  kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null
fi
echo "PASS"
