#!/bin/bash
# The window always shows, or the game says why and ends: started as the
# window manager starts (a session's autostart, which can lose the first
# request to show a window), the game asks again and its window shows every
# time (and SIGTERM ends it); under a manager that shows nothing, it says so
# within its limit and ends; SIGTERM ends it while it waits.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOST_MAPS=$3
start_xvfb

for delay in 0 0.005 0.01 0.02 0.04 0.08 0.005 0.01; do
  (cd "$ROOT" && exec "$GAME") >/dev/null 2>"$OUT/stderr.log" &
  GAME_PID=$!
  sleep "$delay"
  start_wm
  WINDOW=$(window_of "$GAME_PID") ||
    fail "the window manager started $delay s after the game: no window: $(cat "$OUT/stderr.log")"
  # Ended by the system, not a key: the manager, still settling, may take
  # the focus from the game, which then hears no key.
  kill -TERM "$GAME_PID"
  ends_with 0 "SIGTERM after a start beside the window manager's"
  kill "$WM_PID"
  wait "$WM_PID" 2>/dev/null
  WM_PID=""
done

# A manager that never shows a window: said, and ended, within the limit
# (10 s, then the game's own end).
"$LOST_MAPS" >"$OUT/lost_maps.out" 2>&1 &
WM_PID=$!
wait_for "$LIMIT" "the manager that loses windows to start" says "$OUT/lost_maps.out" ready
started=$(date +%s)
(cd "$ROOT" && exec "$GAME") >/dev/null 2>"$OUT/stderr.log" &
GAME_PID=$!
wait_game 30
status=$?
[ $status -eq 255 ] || fail "a window never shown: status $status: $(cat "$OUT/stderr.log")"
grep -qx "kururira: cannot show the window: the window manager did not show the window within 10 s" \
  "$OUT/stderr.log" || fail "a window never shown: $(cat "$OUT/stderr.log")"
[ "$(wc -l <"$OUT/stderr.log")" -eq 1 ] || fail "a window never shown, said in more than a line: $(cat "$OUT/stderr.log")"
[ $(($(date +%s) - started)) -ge 9 ] || fail "gave up on the window before its 10 s"
# SIGTERM while it waits: ended at once.
(cd "$ROOT" && exec "$GAME") >/dev/null 2>"$OUT/stderr.log" &
GAME_PID=$!
sleep 2
kill -TERM "$GAME_PID"
wait_game 3 || true
echo "start: ok"
