#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs one of them.
#
#   scripts/fuzz.sh NAME SECONDS      e.g. scripts/fuzz.sh csv_import 600
#   scripts/fuzz.sh --list            the target names
#
# The run starts from the seed corpus tests/fuzz/corpus/NAME and the inputs of earlier
# findings (tests/fuzz/findings/NAME), keeps the inputs it finds in build-fuzz/corpus/NAME
# and writes an input that fails to build-fuzz/findings/NAME/. A finding becomes a small
# fixture: copy the input into tests/fuzz/findings/NAME (replayed by CTest) and add a test
# of the behaviour to the ordinary tests. The run is niced: the machine stays usable.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

FUZZ_DIR="$ROOT/tests/fuzz"
BUILD_FUZZ="${TARVO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
targets() { ls "$FUZZ_DIR" | sed -n 's/_fuzz\.cpp$//p'; }

if [ "${1:-}" = "--list" ]; then targets; exit 0; fi
if [ $# -ne 2 ] || ! targets | grep -qx "$1" || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS   (NAME one of: $(targets | tr '\n' ' '))" >&2
  exit 2
fi
NAME="$1"
SECONDS_TO_RUN="$2"

install_missing_packages clang-14 libclang-rt-14-dev
# Several runs may start at once: one at a time configures and builds.
mkdir -p "$BUILD_FUZZ"
(
  flock 9
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD_FUZZ" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_FUZZ=ON >/dev/null
  cmake --build "$BUILD_FUZZ" -j "$(nproc)" --target "fuzz_$NAME"
) 9>"$BUILD_FUZZ/.build.lock"

CORPUS="$BUILD_FUZZ/corpus/$NAME"
FINDINGS="$BUILD_FUZZ/findings/$NAME"
mkdir -p "$CORPUS" "$FINDINGS"
SEEDS=("$FUZZ_DIR/corpus/$NAME")
[ -d "$FUZZ_DIR/findings/$NAME" ] && SEEDS+=("$FUZZ_DIR/findings/$NAME")

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec nice -n 19 "$BUILD_FUZZ/tests/fuzz/fuzz_$NAME" -max_total_time="$SECONDS_TO_RUN" -timeout=30 \
  -print_final_stats=1 -artifact_prefix="$FINDINGS/" "$CORPUS" "${SEEDS[@]}"
