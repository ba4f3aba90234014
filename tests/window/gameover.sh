#!/bin/bash
# Play until the stack tops out (pulling it up with "q"), answer the question
# Yes by keyboard, see a fresh game, top out again, answer No: exit status 0.
# Again, and Backspace at the question quits.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/gameover.trace"
start_xvfb
start_game "$LOG"

# asked N: the N-th question is open, and it is the play-again question.
asked() {
  raise_until_asked "$LOG" "$1"
  grep -q '^ask 確認|もう一度プレイされますか？$' "$LOG" || fail "question text: $(grep '^ask' "$LOG")"
}

asked 1
screenshot question
press Return
wait_for "$LIMIT" "Enter to answer Yes" grep -q '^answer yes$' "$LOG"
# The first frame after the answer is the fresh game's.
fresh_frame() { fresh=$(sed -n '/^answer yes$/,$p' "$LOG" | grep -m1 '^cursor') && [ -n "$fresh" ]; }
wait_for "$LIMIT" "the fresh game's first frame" fresh_frame
kill -0 "$GAME_PID" || fail "Yes ended the game"
echo "$fresh" | grep -q ' score 0 level 1 state 100 ' || fail "not a fresh game: $fresh"
rows=$(echo "$fresh" | sed 's/.* rows //')
[ "$(echo "$rows" | cut -d/ -f1-8)" = "....../....../....../....../....../....../....../......" ] ||
  fail "the fresh board is not low: $rows"
screenshot fresh-game

asked 2
press Right
press Return
ends_with 0 "No"
grep -q '^answer no$' "$LOG" || fail "the answer was not No"
# Each game of the run kept as its own: the second from the state the first
# left, each replaying alone to the score it ended with.
kept=$XDG_DATA_HOME/kururira/replays
mapfile -t games < <(ls "$kept"/*.replay)
[ "${#games[@]}" -eq 2 ] || fail "two games kept as $(ls "$kept")"
[ "$(sed -n 2p "${games[0]}")" = "g normal" ] || fail "the first game kept: $(sed -n 2p "${games[0]}" | cut -c1-40)"
sed -n 2p "${games[1]}" | grep -q '^g normal @[0-9a-f]*$' || fail "the second game kept: $(sed -n 2p "${games[1]}" | cut -c1-40)"
for game in "${games[@]}"; do
  (cd "$ROOT" && env -u DISPLAY SDL_VIDEODRIVER=offscreen "$GAME" --check "$game") >"$OUT/kept.check" 2>&1 ||
    fail "$game does not replay alone: $(cat "$OUT/kept.check")"
done

# Backspace quits, at the question too.
LOG="$OUT/gameover-backspace.trace"
start_game "$LOG"
asked 1
press BackSpace
ends_with 0 "Backspace at the question"
grep -q '^answer no$' "$LOG" || fail "Backspace at the question did not end the game"
echo "gameover: ok"
