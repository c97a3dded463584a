#!/usr/bin/env bash
# Builds the Debian package tarvo-kvr_<version>_<arch>.deb with CPack into <build>/package:
# the application folder under /opt/tarvo-kvr, launchers in /usr/bin, the menu entry and
# icon in /usr/share, dependencies computed from the binaries.
#
#   scripts/package.sh            build (into build/, as test.sh) and package
#   TARVO_BUILD_DIR=DIR ...       another build folder
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages
configure_and_build -DTARVO_PACKAGE=ON
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package"
rm -rf "$BUILD_DIR/package/_CPack_Packages"
ls "$BUILD_DIR"/package/tarvo-kvr_*.deb
