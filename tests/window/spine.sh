#!/bin/bash
# The real program under Xvfb: its window, Backspace, a second copy, no display.
. "$(dirname "$0")/lib.sh" "$1" "$2"
start_xvfb
start_game

geometry=$(xwininfo -id "$WINDOW")
echo "$geometry" | grep -q 'Width: 720' || fail "width: $geometry"
echo "$geometry" | grep -q 'Height: 640' || fail "height: $geometry"
echo "$geometry" | grep -q '"クルリラ！"' || fail "title: $geometry"
sleep 1
screenshot game

(cd "$ROOT" && timeout "$LIMIT" "$GAME") >/dev/null 2>"$OUT/second.err"
status=$?
[ "$status" -eq 255 ] || fail "a second copy ended with $status: $(cat "$OUT/second.err")"
kill -0 "$GAME_PID" || fail "the first copy ended"

press BackSpace
ends_with 0 "Backspace"

(cd "$ROOT" && env -u DISPLAY timeout "$LIMIT" "$GAME") >/dev/null 2>"$OUT/nodisplay.err"
status=$?
[ "$status" -eq 255 ] || fail "no display: ended with $status: $(cat "$OUT/nodisplay.err")"
echo "spine: ok"
