#!/usr/bin/env bash
# Installs what is missing, builds, installs the application folder, starts the private
# storage server and starts the program. Arguments are passed to the program.
set -euo pipefail
# The program is built apart from the test build, without tests and benchmarks.
TARVO_BUILD_DIR="${TARVO_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-app}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

APP_HOME="${TARVO_HOME:-$HOME/TarvoKVR}"

install_missing_packages
configure_and_build -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=OFF

# Install into a staging folder, then copy into the application folder without
# touching the user's own files (projects, macros, settings, logs).
STAGE="$BUILD_DIR/stage"
rm -rf "$STAGE"
cmake --install "$BUILD_DIR" --prefix "$STAGE" >/dev/null
mkdir -p "$APP_HOME"
(cd "$STAGE" && find . -type f -o -type l) | while read -r f; do
  rel="${f#./}"
  case "$rel" in
    Projects/*|Macro/*|logs/*|*.ini)
      [ -e "$APP_HOME/$rel" ] && continue ;;
  esac
  mkdir -p "$APP_HOME/$(dirname "$rel")"
  cp -a "$STAGE/$rel" "$APP_HOME/$rel"
done
mkdir -p "$APP_HOME/Projects" "$APP_HOME/Macro" "$APP_HOME/Modules" "$APP_HOME/Templates"

# The user's storage server (its default data folder); it keeps running after the
# program ends: scripts/storage-server.sh status|stop find it.
if [ -x "$ROOT/scripts/storage-server.sh" ]; then
  "$ROOT/scripts/storage-server.sh" start
  # The exchange module's joining functions connect with the client library's defaults.
  eval "$("$ROOT/scripts/storage-server.sh" env)"
  "$ROOT/scripts/storage-server.sh" configure "$APP_HOME/TarvoKVR.ini"
fi

# The desktop's application menu entry of this user, pointing into the application folder.
if [ -x "$APP_HOME/TarvoKVR" ] && [ -f "$APP_HOME/tarvo-kvr.desktop" ]; then
  MENU_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
  mkdir -p "$MENU_DIR"
  sed -e "s|^Exec=.*|Exec=\"$APP_HOME/TarvoKVR\"|" -e "s|^Icon=.*|Icon=$APP_HOME/tarvo-kvr.svg|" \
    "$APP_HOME/tarvo-kvr.desktop" >"$MENU_DIR/tarvo-kvr.desktop"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "TarvoKVR needs a graphical display, and there is none (DISPLAY is not set)."
  echo "For work without windows use the console runner:"
  echo "  $APP_HOME/kvrbatch --help"
  exit 1
fi
# Without arguments the whole window is shown (-d); the operator's restricted mode is
# the program started without -d.
[ $# -eq 0 ] && set -- -d
exec "$APP_HOME/TarvoKVR" "$@"
