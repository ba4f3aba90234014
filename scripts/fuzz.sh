#!/bin/sh
# Fuzzes with libFuzzer under ASan and UBSan, SECONDS (default 45) per target,
# starting from the committed corpora: the frame loop (tests/fuzz/loop_fuzz.cpp)
# and the replay reader (tests/fuzz/replay_fuzz.cpp). New inputs go to a
# temporary folder; a crash leaves its input in the working folder as crash-*.
#   ./scripts/fuzz.sh [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-45}
"$root/scripts/setup.sh" test
. "$root/scripts/lib.sh"
build=$(build_dir fuzz)
configure fuzz
cmake --build "$build" --target loop_fuzz replay_fuzz -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in loop:corpus replay:replay_corpus; do
  name=${target%%:*}
  corpus=${target#*:}
  mkdir -p "$work/$name"
  "$build/tests/${name}_fuzz" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$work/$name" \
    "$root/tests/fuzz/$corpus" 2>"$work/$name.log" || { tail -n 40 "$work/$name.log"; exit 1; }
  printf '%s_fuzz: ' "$name"
  grep -E '^stat::number_of_executed_units' "$work/$name.log" | tr '\n' ' '
  echo
done
