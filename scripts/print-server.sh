#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests: its own configuration, spool, cache,
# state and log folders under $TARVO_PRINT_DIR, reached through a socket in that folder
# (never the machine's own cupsd). It holds one raw queue, TarvoTest, made the default,
# that writes every job into $TARVO_PRINT_DIR/out.txt.
#
#   print-server.sh start    start the scheduler and create the queue (no-op when running)
#   print-server.sh stop     stop it
#   print-server.sh status   exit 0 when it answers
#   print-server.sh env      print the variables its clients need (eval "$(... env)")
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DIR="${TARVO_PRINT_DIR:-$ROOT/build/servers/print}"
SOCKET="$DIR/cups.sock"
PIDFILE="$DIR/cupsd.pid"
OUTPUT="$DIR/out.txt"
QUEUE=TarvoTest

running() {
  [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null
}

answers() {
  [ -S "$SOCKET" ] && lpstat -h "$SOCKET" -r >/dev/null 2>&1
}

write_config() {
  mkdir -p "$DIR/etc/ppd" "$DIR/etc/ssl" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state/certs" "$DIR/log"
  # Output of file: queues is written by the scheduler itself; the spool keeps
  # the ownership cupsd expects of it (root:lp).
  chmod 0710 "$DIR/spool"
  chgrp lp "$DIR/spool" 2>/dev/null || true
  chmod 1770 "$DIR/spool/tmp"
  chgrp lp "$DIR/spool/tmp" 2>/dev/null || true
  cat >"$DIR/etc/cups-files.conf" <<EOF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
EOF
  cat >"$DIR/etc/cupsd.conf" <<EOF
LogLevel info
Listen $SOCKET
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# A queue without any filter finishes its jobs without writing them, so the queue
# gets a pass-through PPD: every document reaches out.txt byte for byte.
write_ppd() {
  cat >"$DIR/passthrough.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TARVOTST.PPD"
*Manufacturer: "Tarvo"
*Product: "(Test printer)"
*ModelName: "Tarvo test printer"
*ShortNickName: "Tarvo test printer"
*NickName: "Tarvo test printer"
*PSVersion: "(3010.000) 0"
*ColorDevice: False
*DefaultColorSpace: Gray
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
PPD
}

start() {
  if running && answers; then
    return 0
  fi
  stop_quietly
  write_config
  rm -f "$SOCKET"
  setsid cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" \
    </dev/null >"$DIR/log/cupsd.out" 2>&1 &
  echo $! >"$PIDFILE"
  for _ in $(seq 1 100); do
    answers && break
    running || { echo "cupsd did not start; see $DIR/log" >&2; cat "$DIR/log/cupsd.out" >&2 || true; exit 1; }
    sleep 0.1
  done
  answers || { echo "cupsd does not answer on $SOCKET" >&2; exit 1; }
  : >"$OUTPUT"
  write_ppd
  lpadmin -h "$SOCKET" -p "$QUEUE" -E -v "file://$OUTPUT" -P "$DIR/passthrough.ppd" 2>&1 \
    | { grep -v "deprecated" >&2 || true; }
  lpadmin -h "$SOCKET" -d "$QUEUE"
}

stop_quietly() {
  if [ -f "$PIDFILE" ]; then
    local pid
    pid="$(cat "$PIDFILE")"
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
    rm -f "$PIDFILE"
  fi
  rm -f "$SOCKET"
}

case "${1:-}" in
  start) start ;;
  stop) stop_quietly ;;
  status)
    if running && answers; then echo "running ($SOCKET)"; else echo "stopped"; exit 1; fi ;;
  env)
    echo "export CUPS_SERVER='$SOCKET'"
    echo "export TARVO_PRINT_OUTPUT='$OUTPUT'" ;;
  *)
    echo "usage: $0 start|stop|status|env" >&2
    exit 2 ;;
esac
