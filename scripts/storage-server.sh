#!/usr/bin/env bash
# A private MariaDB server for the storage: its own data folder, socket and port on
# 127.0.0.1; never the machine's system service. scripts/run.sh starts the user's
# server with the default data folder and leaves it running after the program ends;
# this script, called the same way, finds it again (status, stop, env).
#
#   storage-server.sh start           initialise the data folder when new, start, wait until ready
#   storage-server.sh stop            shut down cleanly (kill only when it does not go)
#   storage-server.sh status          exit 0 when running
#   storage-server.sh env             export lines for clients (tests, kvrbatch, stbak)
#   storage-server.sh configure INI   add [StorageDB] for this server to INI when it has none
#
# TARVO_STORAGE_DIR   data folder (default: the user's storage,
#                     ${XDG_DATA_HOME:-$HOME/.local/share}/tarvokvr/storage;
#                     scripts/test.sh sets <build>/servers/storage for its own server)
# TARVO_STORAGE_PORT  TCP port; default: the port this folder was started on last,
#                     else the first free one from 33061
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DIR="${TARVO_STORAGE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tarvokvr/storage}"
DATA="$DIR/data"
SOCK="$DIR/mysqld.sock"
PIDFILE="$DIR/mysqld.pid"
ERRLOG="$DIR/mysqld.err"
PORTFILE="$DIR/port"
DEFAULT_PORT=33061
START_TIMEOUT=60

die() { echo "storage-server: $*" >&2; exit 1; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The port of this folder's server: the explicit one, the recorded one, or (for a new
# folder) the first free one from the default.
server_port() {
  if [ -n "${TARVO_STORAGE_PORT:-}" ]; then echo "$TARVO_STORAGE_PORT"; return; fi
  if [ -s "$PORTFILE" ]; then cat "$PORTFILE"; return; fi
  local p=$DEFAULT_PORT
  while port_in_use "$p"; do p=$((p + 1)); done
  echo "$p"
}

server_pid() {
  [ -s "$PIDFILE" ] || return 1
  local pid
  pid="$(cat "$PIDFILE")"
  kill -0 "$pid" 2>/dev/null || return 1
  echo "$pid"
}

ping_server() { mariadb-admin --no-defaults --socket="$SOCK" -uroot --connect-timeout=2 ping >/dev/null 2>&1; }

is_running() { server_pid >/dev/null && ping_server; }

initialise() {
  [ -d "$DATA/mysql" ] && return 0
  mkdir -p "$DATA"
  local user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  if ! mariadb-install-db --no-defaults --datadir="$DATA" --auth-root-authentication-method=normal \
       --skip-test-db "${user_opt[@]}" >"$DIR/install.log" 2>&1; then
    cat "$DIR/install.log" >&2
    die "mariadb-install-db failed for $DATA"
  fi
}

start() {
  mkdir -p "$DIR"
  if is_running; then
    echo "storage-server: already running (socket $SOCK, port $(cat "$PORTFILE"))"
    return 0
  fi
  command -v mariadbd >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
  command -v mariadbd >/dev/null 2>&1 || die "mariadbd not found (install mariadb-server)"
  local port
  port="$(server_port)"
  if port_in_use "$port"; then
    die "port $port is taken by another program; set TARVO_STORAGE_PORT to a free port"
  fi
  # The socket path must fit into sun_path (108 bytes).
  [ ${#SOCK} -lt 100 ] || die "socket path too long: $SOCK (choose a shorter TARVO_STORAGE_DIR)"
  initialise
  echo "$port" >"$PORTFILE"
  local user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  rm -f "$PIDFILE"
  setsid mariadbd --no-defaults --datadir="$DATA" --socket="$SOCK" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$PIDFILE" --log-error="$ERRLOG" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --local-infile=1 --max-allowed-packet=256M --innodb-buffer-pool-size=64M \
    --innodb-flush-log-at-trx-commit=2 --skip-name-resolve "${user_opt[@]}" \
    </dev/null >>"$DIR/mysqld.out" 2>&1 &
  local waited=0
  until ping_server; do
    if [ $waited -ge $START_TIMEOUT ]; then
      tail -n 20 "$ERRLOG" >&2 2>/dev/null || true
      die "the server did not answer within ${START_TIMEOUT} s (log: $ERRLOG)"
    fi
    sleep 1
    waited=$((waited + 1))
  done
  echo "storage-server: running (socket $SOCK, port $port, data $DATA)"
}

stop() {
  local pid
  if ! pid="$(server_pid)"; then
    echo "storage-server: not running (data folder $DIR)"
    return 0
  fi
  mariadb-admin --no-defaults --socket="$SOCK" -uroot shutdown >/dev/null 2>&1 || true
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ $waited -eq 30 ]; then kill "$pid" 2>/dev/null || true; fi
    if [ $waited -ge 60 ]; then kill -9 "$pid" 2>/dev/null || true; break; fi
    sleep 0.5
    waited=$((waited + 1))
  done
  rm -f "$PIDFILE"
  echo "storage-server: stopped"
}

status() {
  if is_running; then
    echo "storage-server: running (socket $SOCK, port $(cat "$PORTFILE"), data $DATA)"
  else
    echo "storage-server: not running (data folder $DIR)"
    return 1
  fi
}

print_env() {
  local port
  port="$(server_port)"
  cat <<EOT
export TARVO_STORAGE_HOST=127.0.0.1
export TARVO_STORAGE_PORT=$port
export TARVO_STORAGE_USER=root
export TARVO_STORAGE_PASSWORD=
export TARVO_STORAGE_SOCKET=$SOCK
export MYSQL_UNIX_PORT=$SOCK
export MYSQL_TCP_PORT=$port
EOT
}

# Appends the StorageDB section to the settings file when the file has none. The file
# stays byte for byte as it was otherwise (Windows-1251, CR LF).
configure() {
  local ini="${1:-}"
  [ -n "$ini" ] || die "configure needs the path of TarvoKVR.ini"
  if [ -f "$ini" ] && tr -d '\r' <"$ini" | grep -qiE '^[[:space:]]*\[StorageDB\][[:space:]]*$'; then
    return 0
  fi
  mkdir -p "$(dirname "$ini")"
  if [ -s "$ini" ] && [ "$(tail -c 1 "$ini" | od -An -c | tr -d ' ')" != '\n' ]; then
    printf '\r\n' >>"$ini"
  fi
  printf '[StorageDB]\r\nHost=127.0.0.1\r\nPort=%s\r\nLogin=root\r\nPassword=\r\nName=KVRST\r\n' \
    "$(server_port)" >>"$ini"
  echo "storage-server: StorageDB settings written to $ini"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  env) print_env ;;
  configure) configure "${2:-}" ;;
  *) echo "usage: $0 start|stop|status|env|configure INI" >&2; exit 2 ;;
esac
