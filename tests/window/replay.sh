#!/bin/bash
# A game recorded in the window plays back identically in the window: the
# traced state of every frame and the end are the same. A broken file is
# refused before any window opens; Backspace ends a replay early.
. "$(dirname "$0")/lib.sh" "$1" "$2"
WORK=$(mktemp -d)
trap 'cleanup; rm -rf "$WORK"' EXIT
start_xvfb

(cd "$ROOT" && exec "$GAME" --record "$WORK/game.replay") >"$WORK/record.trace" 2>"$OUT/record.err" &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --pid $GAME_PID --classname kururira | head -n1)
[ -n "$WINDOW" ] || fail "no window to record in"
sleep 0.3
for key in Right a Up Up a q Left a Down a q Right Right a; do press $key; done
sleep 0.5
screenshot recorded-end
press BackSpace
wait_game 10 || fail "the recorded game ended with $?"

(cd "$ROOT" && exec "$GAME" --replay "$WORK/game.replay") >"$WORK/replay.trace" 2>"$OUT/replay.err" &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --pid $GAME_PID --classname kururira | head -n1)
[ -n "$WINDOW" ] || fail "no window to replay in"
wait_game 30 || fail "the replay ended with $?: $(cat "$OUT/replay.err")"
cmp -s <(grep '^cursor' "$WORK/record.trace") <(grep '^cursor' "$WORK/replay.trace") ||
  fail "the replay's frames differ: $(diff <(grep '^cursor' "$WORK/record.trace") <(grep '^cursor' "$WORK/replay.trace") | head -3)"
[ "$(grep -c '^cursor' "$WORK/replay.trace")" -gt 10 ] || fail "too few frames traced"

# Backspace from the viewer ends a replay early, with 0.
(cd "$ROOT" && exec "$GAME" --replay "$WORK/game.replay") >/dev/null 2>"$WORK/early.err" &
GAME_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --pid $GAME_PID --classname kururira | head -n1)
sleep 0.3
press BackSpace
wait_game 10 || fail "a replay stopped early ended with $?: $(cat "$WORK/early.err")"

# A broken file: refused by line, no window.
head -c 200 "$WORK/game.replay" >"$WORK/cut.replay"
(cd "$ROOT" && timeout 10 "$GAME" --replay "$WORK/cut.replay") >/dev/null 2>"$WORK/cut.err"
[ $? -eq 1 ] || fail "a truncated replay was not refused with 1"
grep -q "cut.replay: line [0-9]*: cut short" "$WORK/cut.err" || fail "truncated replay: $(cat "$WORK/cut.err")"
echo "replay: ok"
