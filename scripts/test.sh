#!/bin/sh
# Installs what is missing, then builds and runs every test twice: in a
# warnings-as-errors build, and again under AddressSanitizer and
# UndefinedBehaviorSanitizer; then fuzzes the frame loop and the replay
# reader; then builds the Windows program and tests it under wine; then
# builds the web page and tests it under node and in headless Chromium.
#   test.sh           everything (what CI runs)
#   test.sh --quick   the rules, frame-loop, replay, platform and short soak
#                     tests, in the first build only: well under a minute
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
quick=""
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh" test

run() {
  dir=$1
  shift
  cmake -S "$root" -B "$dir" -DKURURIRA_WERROR=ON -DKURURIRA_TOOLS=OFF "$@" >/dev/null
  cmake --build "$dir" -j2
  (cd "$dir" && ctest --output-on-failure -j2 ${quick:+-L quick})
}

# The first build links SDL2_image, SDL2_ttf and SDL2_mixer as the package
# does; the sanitized one the system's, so that both ways stay built and
# tested.
libs=$("$root/scripts/linux-libs.sh" --required)
run "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$libs"
if [ -n "$quick" ]; then
  echo "Quick tests passed."
  exit 0
fi
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKURURIRA_SANITIZE=ON -DKURURIRA_BENCH=OFF -DKURURIRA_LINUX_LIBS=
# Fuzzing the frame loop and the replay reader, 45 s each.
"$root/scripts/fuzz.sh" 45
# The Windows program: its rule, loop and replay tests under wine, and the
# program in a window, beside the Linux one.
"$root/scripts/build-windows.sh" -DKURURIRA_LINUX_TRACED="$root/build-test/tests/kururira_traced"
(cd "$root/build-windows/game" && ctest --output-on-failure)
# The web page: its rule, loop and replay tests under node, and the page in
# headless Chromium.
"$root/scripts/build-web.sh" -DKURURIRA_LINUX_TRACED="$root/build-test/tests/kururira_traced"
(cd "$root/build-web/game" && ctest --output-on-failure)
echo "All tests passed."
