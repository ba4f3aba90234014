#!/bin/bash
# Arrows move the cursor and "a" swaps the two panels under it, typed into
# the real window; checked against the traced state and in screenshots.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/controls.trace"
start_xvfb
start_game "$LOG"
sleep 0.5

cursor() { state "$LOG" | cut -d' ' -f2,3; }
# The kinds at (column, row) in the latest traced state.
cell() {
  local rows c=$1 r=$2
  rows=$(state "$LOG" | sed 's/.* rows //')
  echo "$rows" | cut -d/ -f$((18 - r)) | cut -c$((c + 1))
}

[ "$(cursor)" = "2 5" ] || fail "start cursor $(cursor)"
press Right
[ "$(cursor)" = "3 5" ] || fail "Right: $(cursor)"
press Left
press Left
[ "$(cursor)" = "1 5" ] || fail "Left twice: $(cursor)"
press Up
[ "$(cursor)" = "1 6" ] || fail "Up: $(cursor)"
press Down
press Down
press Down
[ "$(cursor)" = "1 3" ] || fail "Down three times: $(cursor)"
screenshot before-swap

# Find a row within the filled stack whose two cells under the cursor differ.
for attempt in 1 2 3; do
  read -r col row < <(cursor)
  left=$(cell "$col" $((row + 1)))
  right=$(cell $((col + 1)) $((row + 1)))
  [ "$left" != "$right" ] && break
  press Down
done
[ "$left" != "$right" ] || fail "no pair to swap"
press a
sleep 0.2
read -r col row < <(cursor)
[ "$(cell "$col" $((row + 1)))$(cell $((col + 1)) $((row + 1)))" = "$right$left" ] ||
  fail "a did not swap $left$right: $(state "$LOG")"
screenshot after-swap

press BackSpace
wait_game 10 || fail "exit status $?"
echo "controls: ok"
