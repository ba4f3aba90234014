#!/bin/bash
# Recordings checked a second on one core: the headless game's --check (what
# the score service runs for each game sent) on a 4-minute golden game and on
# a 60-minute one recorded for it. Figures, not pass/fail.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
"$root/scripts/setup.sh" headless
configure headless >/dev/null
cmake --build "$(build_dir headless)" --target kururira -j2 >/dev/null
configure test "$("$root/scripts/linux-libs.sh")" >/dev/null
cmake --build "$(build_dir test)" --target record_golden -j2 >/dev/null
checker=$(build_dir headless)/kururira
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(build_dir test)/tests/record_golden" --minutes 60 "$work/hour.replay" >/dev/null

# rate FILE RUNS: checks a second, one after another on core 0.
rate() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$2"); do taskset -c 0 "$checker" --check "$1" >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  awk -v n="$2" -v ns=$((end - start)) 'BEGIN { printf "%.1f", n / (ns / 1e9) }'
}
frames() { grep -c '' "$1"; }
echo "| recording | frames | checks a second on one core |"
echo "|---|---|---|"
echo "| long.replay (4 min 16 s) | $(frames "$root/tests/replays/long.replay") | $(rate "$root/tests/replays/long.replay" 50) |"
echo "| 60 minutes | $(frames "$work/hour.replay") | $(rate "$work/hour.replay" 5) |"
