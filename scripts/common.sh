#!/usr/bin/env bash
# Shared by run.sh and test.sh: packages, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TARVO_BUILD_DIR:-$ROOT/build}"

# Debian packages the project needs to build, test and run.
TARVO_PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libmariadb-dev mariadb-server mariadb-client
  libelf-dev nlohmann-json3-dev
  libcups2-dev cups cups-client cups-bsd
  python3 breeze-icon-theme adwaita-icon-theme
  dpkg-dev file
  qt6-base-dev qt6-translations-l10n libqt6svg6
  xvfb xdotool imagemagick
  libqcustomplot-dev
)

install_missing_packages() {
  local missing=()
  for p in "${TARVO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -y || true
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}
