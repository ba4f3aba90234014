#!/bin/sh
# The window tests on a busy machine: the window label run again and again in
# the test build and in the sanitized one, with processes that keep the cores
# busy beside it, counting the runs that pass. Not part of the test command:
# it shows that the window tests do not fail when something else runs.
#   stress-window.sh [TEST_RUNS [ASAN_RUNS [BUSY]]]   (10, 5, 2)
# A failed run's folders (window-tests/) are kept in build-*/stress-failures/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
test_runs=${1:-10} asan_runs=${2:-5} busy=${3:-2}
"$root/scripts/setup.sh" test
libs=$("$root/scripts/linux-libs.sh" --required) || libs=-DKURURIRA_LINUX_LIBS=
configure_build test $libs
configure_build asan

hogs=""
trap 'kill $hogs 2>/dev/null || true' EXIT INT TERM
for i in $(seq "$busy"); do
  yes >/dev/null &
  hogs="$hogs $!"
done

# runs PRESET N: the window label N times in that build; says each result,
# and is false when any run failed.
runs() {
  dir=$(build_dir "$1")
  passed=0
  for i in $(seq "$2"); do
    started=$(date +%s)
    if (cd "$dir" && ctest -L window -j2 --output-on-failure >"$dir/stress.log" 2>&1); then
      passed=$((passed + 1))
      echo "stress: $1 run $i passed in $(( $(date +%s) - started )) s" >&2
    else
      mkdir -p "$dir/stress-failures"
      cp -r "$dir/window-tests" "$dir/stress-failures/run-$i"
      cp "$dir/stress.log" "$dir/stress-failures/run-$i/ctest.log"
      echo "stress: $1 run $i FAILED; its files: $dir/stress-failures/run-$i" >&2
      grep -E '^(FAIL|  )' "$dir/stress.log" | head -n 40 >&2 || true
    fi
  done
  echo "stress: $1: $passed of $2 runs passed, with $busy busy processes beside" >&2
  [ "$passed" -eq "$2" ]
}
failed=0
runs test "$test_runs" || failed=1
(sanitizer_options && runs asan "$asan_runs") || failed=1
[ "$failed" -eq 0 ]
