#!/usr/bin/env bash
# Installs what is missing, builds, starts the private storage server, runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages
configure_and_build

# The private storage server lives under the build tree and is stopped however the
# tests end.
if [ -x "$ROOT/scripts/storage-server.sh" ]; then
  export TARVO_STORAGE_DIR="$BUILD_DIR/storage-test"
  trap '"$ROOT/scripts/storage-server.sh" stop >/dev/null 2>&1 || true' EXIT
  "$ROOT/scripts/storage-server.sh" start
  # shellcheck disable=SC1090
  source <("$ROOT/scripts/storage-server.sh" env)
fi

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600
