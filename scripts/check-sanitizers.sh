#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs the whole test suite there (with its private servers), as
# scripts/test.sh does for the ordinary build. Any report fails the run.
# Leaks and interceptor reports inside third-party libraries are suppressed in
# scripts/lsan.supp and scripts/asan.supp, each with a comment; our own code gets none.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

export TARVO_BUILD_DIR="${TARVO_BUILD_DIR:-$ROOT/build-asan}"
# The Debian package and the benchmarks are left out: they test nothing more under the sanitizers.
export TARVO_CMAKE_ARGS="-DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCH=OFF -DTARVO_PACKAGE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo"
export ASAN_OPTIONS="suppressions=$ROOT/scripts/asan.supp:detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "$ROOT/scripts/test.sh"
