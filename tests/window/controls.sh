#!/bin/bash
# Arrows move the cursor and "a" swaps the two panels under it, typed into
# the real window; checked against the traced state and in screenshots.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/controls.trace"
start_xvfb
start_game "$LOG"
sleep 0.5

cursor() { state "$LOG" | cut -d' ' -f2,3; }
# expect_cursor "C R" WHAT: waits up to a second for the cursor to get there.
expect_cursor() {
  for i in $(seq 20); do
    [ "$(cursor)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: cursor at $(cursor), not $1"
}
# "LEFT RIGHT" kinds under the cursor in traced frames: the latest, or with
# a line number, every frame traced after it.
PAIR='{ c = $2; r = $3; split($NF, rows, "/"); row = rows[18 - (r + 1)]
        print substr(row, c + 1, 1), substr(row, c + 2, 1) }'
pair() { state "$LOG" | awk "$PAIR"; }
pairs_after() { grep '^cursor' "$LOG" | tail -n +$(($1 + 1)) | awk "$PAIR"; }

expect_cursor "2 5" "start"
screenshot before-right
press Right
expect_cursor "3 5" "Right"
# The screen shows it: the cursor's cells differ (x 280..400 around row 5).
screenshot after-right
moved=$(compare -metric AE -extract 120x120+280+360 "$OUT/before-right.png" "$OUT/after-right.png" null: 2>&1 | cut -d' ' -f1)
[ "${moved%.*}" -gt 200 ] || fail "Right did not change the screen ($moved pixels)"
press Left
press Left
expect_cursor "1 5" "Left twice"
press Up
expect_cursor "1 6" "Up"
press Down
press Down
press Down
expect_cursor "1 3" "Down three times"
screenshot before-swap

# Swap two different panels. Steps of the game's own (a line found on the
# fresh board, panels falling) can change the same cells meanwhile, and a
# swap that makes a line is cleared soon after, so the swap is looked for in
# every frame traced after the key, and tried at up to eight places.
swapped=""
for move in "" Down Down Right Up Right Down Left Left; do
  [ -n "$move" ] && press "$move"
  read -r left right < <(pair)
  [ "$left" = "$right" ] || [ "$left" = . ] || [ "$right" = . ] && continue
  before=$(grep -c '^cursor' "$LOG")
  press a
  for i in $(seq 10); do
    pairs_after "$before" | grep -qx "$right $left" && swapped=yes && break
    sleep 0.05
  done
  [ -n "$swapped" ] && break
done
[ -n "$swapped" ] || fail "a did not swap the panels under the cursor: $(state "$LOG")"
screenshot after-swap

press BackSpace
wait_game 10 || fail "exit status $?"
echo "controls: ok"
