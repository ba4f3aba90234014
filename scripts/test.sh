#!/bin/sh
# Installs what is missing, then builds and runs every test twice: in a
# warnings-as-errors build, and again under AddressSanitizer and
# UndefinedBehaviorSanitizer; then fuzzes the frame loop and the replay reader.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test

run() {
  dir=$1
  shift
  cmake -S "$root" -B "$dir" -DKURURIRA_WERROR=ON -DKURURIRA_TOOLS=OFF "$@" >/dev/null
  cmake --build "$dir" -j2
  (cd "$dir" && ctest --output-on-failure -j2)
}

run "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKURURIRA_SANITIZE=ON -DKURURIRA_BENCH=OFF
# Fuzzing the frame loop and the replay reader, 45 s each.
"$root/scripts/fuzz.sh" 45
echo "All tests passed."
