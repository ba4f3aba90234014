#!/bin/bash
# The real program, built with ASan and UBSan, played by xdotool under Xvfb
# for SECONDS (default 600): random arrows, swaps and raises at a player's
# pace, every play-again question answered Yes, then Backspace. Fails on any
# sanitizer report or a status other than 0. Prints games, keys and memory.
#   ./scripts/play-soak.sh [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
"$root/scripts/setup.sh" test
. "$root/scripts/lib.sh"
build=$(build_dir asan)
configure asan
cmake --build "$build" --target kururira_traced -j2 >/dev/null
. "$root/scripts/private-display.sh"
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root" && exec "$build/tests/kururira_traced") >"$work/trace" 2>"$work/stderr" &
game=$!
win=$(timeout 30 xdotool search --all --sync --pid $game --classname kururira | head -n1)
keys=(Left Right Up Down a a a q)
start=$(date +%s)
end=$((start + seconds))
presses=0
first_rss=""
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 $game 2>/dev/null || break
  # An open question (the trace's last line asks) is answered Yes, with Y:
  # the arrows would move its focus.
  if tail -n 1 "$work/trace" | grep -q '^ask'; then
    xdotool key --window "$win" y 2>/dev/null || true
    sleep 0.1
    continue
  fi
  xdotool key --window "$win" "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true
  presses=$((presses + 1))
  [ -z "$first_rss" ] && [ "$presses" -eq 200 ] && first_rss=$(awk '/VmRSS/ {print $2}' /proc/$game/status)
  sleep 0.03
done
elapsed=$(($(date +%s) - start))
rss=$(awk '/VmRSS/ {print $2}' /proc/$game/status 2>/dev/null || echo 0)
xdotool keydown --window "$win" BackSpace 2>/dev/null || true
status=0
wait $game || status=$?
games=$(($(grep -c '^answer yes' "$work/trace") + 1))
echo "play-soak: $elapsed s, $games games, $presses keys, status $status, resident ${first_rss:-?} KiB after 200 keys, $rss KiB at the end"
if grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error' "$work/stderr" || [ $status -ne 0 ] ||
  [ "$elapsed" -lt "$seconds" ]; then
  cat "$work/stderr"
  exit 1
fi
