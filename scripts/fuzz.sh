#!/bin/sh
# Fuzzes the frame loop (tests/fuzz/loop_fuzz.cpp) with libFuzzer under ASan
# and UBSan for SECONDS (default 60), starting from the committed corpus.
# New inputs go to a temporary folder; a crash leaves its input in the
# working folder as crash-*.
#   ./scripts/fuzz.sh [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/setup.sh" test
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURURIRA_FUZZ=ON -DKURURIRA_BENCH=OFF \
  -DKURURIRA_TOOLS=OFF >/dev/null
cmake --build "$build" --target loop_fuzz -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/loop_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$work" \
  "$root/tests/fuzz/corpus" 2>"$work/log" || { tail -n 40 "$work/log"; exit 1; }
grep -E '^stat::number_of_executed_units|^Done' "$work/log" | tr '\n' ' '
echo
