#!/usr/bin/env bash
# Installs what is missing, builds, starts the private storage and print servers, runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages
# TARVO_PACKAGE: the Debian package's files and its test (which builds the package once).
configure_and_build -DTARVO_BUILD_TESTS=ON -DTARVO_BUILD_BENCH=ON -DTARVO_PACKAGE=ON

# Private servers the tests need (storage, printing) live under the build tree and are
# stopped however the tests end. Each script prints the environment its clients need.
SERVERS=()
stop_servers() { for s in "${SERVERS[@]}"; do "$s" stop >/dev/null 2>&1 || true; done; }
trap stop_servers EXIT
export TARVO_STORAGE_DIR="$BUILD_DIR/servers/storage"
export TARVO_PRINT_DIR="$BUILD_DIR/servers/print"
for s in "$ROOT/scripts/storage-server.sh" "$ROOT/scripts/print-server.sh"; do
  [ -x "$s" ] || continue
  SERVERS+=("$s")
  "$s" start
  eval "$("$s" env)"
done

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600
