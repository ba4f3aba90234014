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

# The end says how the game went, above the question: the first game of its
# kind beside no best.
end_line() { grep '^end ' "$LOG" | sed -n "$1p"; }
figure() { echo "$1" | tr '|' '\n' | grep "^$2 " | sed "s/^$2 //"; }  # "<value> <best>"
asked 1
first=$(end_line 1)
echo "$first" | grep -Eq '^end FROM SPEED 1(\|[A-Z ]+ [0-9:]+ -){7}$' || fail "the first game's end: $first"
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
# The second beside the first: each best the first's, marked where beaten.
second=$(end_line 2)
seconds() { echo "$1" | awk -F: '{ print NF == 2 ? $1 * 60 + $2 : $1 }'; }
for label in SCORE SPEED TIME "PANELS CLEARED" "LONGEST CHAIN" "LARGEST GROUP" "SWAPS A MINUTE"; do
  read -r before _ <<<"$(figure "$first" "$label")"
  read -r now best <<<"$(figure "$second" "$label")"
  beaten=""; [ "$(seconds "$now")" -gt "$(seconds "$before")" ] && beaten="!"
  [ "$best" = "$before$beaten" ] || fail "$label: the second game's end says $now beside $best, the first's was $before: $second"
done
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
# ... and each game's end said what the check finds in its recording.
ends=("$first" "$second")
for i in "${!games[@]}"; do
  game=${games[$i]}
  (cd "$ROOT" && env -u DISPLAY SDL_VIDEODRIVER=offscreen "$GAME" --check "$game") >"$OUT/kept.check" 2>&1 ||
    fail "$game does not replay alone: $(cat "$OUT/kept.check")"
  for pair in "score|SCORE" "level|SPEED" "cleared|PANELS CLEARED" "chain|LONGEST CHAIN" "group|LARGEST GROUP"; do
    checked=$(grep -o "\"${pair%%|*}\": [0-9]*" "$OUT/kept.check" | grep -o '[0-9]*$')
    read -r shown _ <<<"$(figure "${ends[$i]}" "${pair#*|}")"
    [ "$checked" = "$shown" ] || fail "game $((i + 1)): its end said ${pair#*|} $shown, the check $checked"
  done
done

# Backspace quits, at the question too.
LOG="$OUT/gameover-backspace.trace"
start_game "$LOG"
asked 1
press BackSpace
ends_with 0 "Backspace at the question"
grep -q '^answer no$' "$LOG" || fail "Backspace at the question did not end the game"
# W at the question: the game ends, and the program starts again on its
# replay (the same process), which shows the game as it was played.
LOG="$OUT/gameover-watch.trace"
start_game "$LOG"
asked 1
press w
wait_for "$LIMIT" "W to end the game" grep -q '^answer no$' "$LOG"
played=$(sed '/^answer no$/q' "$LOG" | grep '^cursor')
replayed() { sed -n '/^answer no$/,$p' "$LOG" | grep '^cursor'; }
enough() { [ "$(replayed | wc -l)" -ge 20 ]; }
wait_for "$LIMIT" "the game's replay to play" enough
[ "$(replayed | head -n 20)" = "$(echo "$played" | head -n 20)" ] ||
  fail "the game watched at once differs: $(diff <(replayed | head -n 20) <(echo "$played" | head -n 20) | head -3)"
WINDOW=$(window_of "$GAME_PID") || fail "no window for the replay"
press BackSpace
ends_with 0 "Backspace in the game watched at once"
echo "gameover: ok"
