#!/bin/bash
# Arrows move the cursor and "a" swaps the two panels under it, typed into
# the real window; checked against the traced state and in screenshots.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/controls.trace"
start_xvfb
start_game "$LOG"
wait_for "$LIMIT" "the first traced frame" traced "$LOG"

cursor() { state "$LOG" | cut -d' ' -f2,3; }
# risen: the rows the stack has risen since the first traced frame (its rise
# in pixels starts again from 0 at each), which the cursor rises with.
risen() {
  grep '^cursor' "$LOG" | awk '{ for (i = 1; i < NF; i++) if ($i == "rise") r = $(i + 1)
    if (NR > 1 && r < last) n++; last = r } END { print n + 0 }'
}
# expect_cursor "C R" WHAT: waits for the cursor to get to column C, row R of
# the board as it stood at the start (a slow machine may see a row rise).
expect_cursor() {
  local end=$(($(date +%s) + LIMIT)) c r
  read -r c r <<<"$1"
  until [ "$(cursor)" = "$c $((r + $(risen)))" ]; do
    [ "$(date +%s)" -lt "$end" ] || fail "$2: cursor at $(cursor), not $c $((r + $(risen))), after $LIMIT s"
    sleep 0.05
  done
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
# The frame is traced before it is presented: looked at until it is shown.
moved() {
  screenshot after-right
  moved=$(compare -metric AE -extract 120x120+280+360 "$OUT/before-right.png" "$OUT/after-right.png" null: 2>&1 | cut -d' ' -f1)
  [ "${moved%.*}" -gt 200 ]
}
wait_for "$LIMIT" "Right to change the screen around the cursor (after-right.png against before-right.png)" moved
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

# Swap two different panels. Lines found on the fresh board clear (a board
# may lose whole columns so), and steps of the game's own can change the same
# cells meanwhile, so the cursor is taken, by the arrow keys, to a pair of
# different panels standing on panels, found in the latest traced frame, and
# the swap is looked for in every frame traced after the key; up to five
# tries.
# target: "COLUMN ROW" of such a pair for the cursor (its row r frames board
# row r + 1), nearest the bottom; nothing when there is none.
target() {
  state "$LOG" | awk '{ split($NF, rows, "/")
    for (r = 1; r <= 8; r++) {
      row = rows[18 - (r + 1)]; below = rows[18 - r]
      for (c = 0; c < 5; c++) {
        a = substr(row, c + 1, 1); b = substr(row, c + 2, 1)
        if (a != b && a != "." && b != "." && a != "*" && b != "*" &&
            substr(below, c + 1, 1) != "." && substr(below, c + 2, 1) != ".") { print c, r; exit }
      }
    } }'
}
swapped=""
for try in 1 2 3 4 5; do
  read -r tc tr < <(target)
  [ -n "$tc" ] || { sleep 0.5; continue; }
  read -r cc cr < <(cursor)
  # The stack may rise a row meanwhile: the cursor rises with its panels.
  while [ "$cc" -lt "$tc" ]; do press Right; cc=$((cc + 1)); done
  while [ "$cc" -gt "$tc" ]; do press Left; cc=$((cc - 1)); done
  while [ "$cr" -lt "$tr" ]; do press Up; cr=$((cr + 1)); done
  while [ "$cr" -gt "$tr" ]; do press Down; cr=$((cr - 1)); done
  read -r left right < <(pair)
  [ "$left" = "$right" ] || [ "$left" = . ] || [ "$right" = . ] && continue
  before=$(grep -c '^cursor' "$LOG")
  press a
  # Looked for until a few frames after the key have been traced.
  for i in $(seq 100); do
    pairs_after "$before" | grep -qx "$right $left" && swapped=yes && break
    [ "$(grep -c '^cursor' "$LOG")" -gt $((before + 10)) ] && [ "$i" -gt 10 ] && break
    sleep 0.05
  done
  [ -n "$swapped" ] && break
done
[ -n "$swapped" ] || fail "a did not swap the panels under the cursor: $(state "$LOG")"
screenshot after-swap

press BackSpace
ends_with 0 "Backspace"
echo "controls: ok"
