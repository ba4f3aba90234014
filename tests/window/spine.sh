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

(cd "$ROOT" && timeout 10 "$GAME") >/dev/null 2>&1
status=$?
[ "$status" -eq 255 ] || fail "a second copy ended with $status"
kill -0 "$GAME_PID" || fail "the first copy ended"

press BackSpace
wait_game 10
status=$?
[ "$status" -eq 0 ] || fail "Backspace ended the game with $status"

(cd "$ROOT" && env -u DISPLAY timeout 10 "$GAME") >/dev/null 2>&1
status=$?
[ "$status" -eq 255 ] || fail "no display: ended with $status"
echo "spine: ok"
