#!/bin/bash
# The day's game on the real program: two runs of one day are dealt the
# same seed and draws (the generator's for that day's midnight, UTC), another
# day's differ, the screen says which day it is, and a day still to come is
# refused with one line.
. "$(dirname "$0")/lib.sh" "$1" "$2"
WORK=$(mktemp -d "$OUT/work.XXXXXX")
start_xvfb

# deal NAME [OPTION...]: a game recorded into WORK/NAME.replay, its first
# frame shot into NAME.png, ended with Backspace.
deal() {
  local name=$1
  shift
  start_game "$WORK/$name.trace" "$@" --record "$WORK/$name.replay"
  wait_for "$LIMIT" "$name: the first traced frame" traced "$WORK/$name.trace"
  sleep 0.3
  screenshot "$name"
  press BackSpace
  ends_with 0 "Backspace in $name"
}
# dealt FILE: the calendar reading and the first six draws it recorded.
dealt() { grep -o -m1 ' s[0-9]*' "$1" | tr -d ' '; grep -o ' r[0-9]*' "$1" | head -n 6 | tr -d ' ' | paste -sd' '; }

deal first --daily 2026-01-01
deal again --daily 2026-01-01
deal next --daily 2026-01-02
deal plain
# A run begun faster (--speed): its game is dealt at that level, says so in
# its recording, and plays through as recorded; --speed 1 is any game.
for speed in 1 50 99; do
  deal "speed$speed" --speed $speed
  level=$(grep -m3 '^cursor' "$WORK/speed$speed.trace" | tail -n1 | grep -o ' level [0-9]*' | tr -dc 0-9)
  [ "$level" = "$speed" ] || fail "--speed $speed dealt a game at level $level"
done
[ "$(sed -n 2p "$WORK/speed50.replay")" = "g speed 50" ] && [ "$(sed -n 2p "$WORK/speed1.replay")" = "g normal" ] ||
  fail "the games begun faster say $(sed -n 2p "$WORK/speed1.replay" "$WORK/speed50.replay")"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --play-through "$WORK/speed99.replay") >"$WORK/speed99.out" 2>&1 ||
  fail "the game begun at 99 did not play through as recorded: $(cat "$WORK/speed99.out")"
[ "$(dealt "$WORK/first.replay" | paste -sd' ')" = "s1767225600 r329349549 r924141219 r192227664 r1692279491 r2144511135 r1933614337" ] ||
  fail "the day's game of 2026-01-01 was dealt $(dealt "$WORK/first.replay" | paste -sd' ')"
[ "$(dealt "$WORK/again.replay")" = "$(dealt "$WORK/first.replay")" ] || fail "one day dealt twice otherwise"
[ "$(dealt "$WORK/next.replay" | head -n1)" = "s1767312000" ] || fail "2026-01-02 was seeded $(dealt "$WORK/next.replay")"
[ "$(dealt "$WORK/next.replay" | tail -n1)" != "$(dealt "$WORK/first.replay" | tail -n1)" ] || fail "two days dealt alike"
# The line that says so, at the bottom right, beside the well: there in the
# day's game, not in another.
label() { convert "$OUT/$1.png" -crop 254x30+458+602 -format '%[fx:mean]' info:; }
[ "$(label first)" != "$(label plain)" ] || fail "the day's game looks like any other at the bottom right"
[ "$(label first)" = "$(label again)" ] || fail "one day's line differs between two runs"
[ "$(sed -n 2p "$WORK/first.replay")" = "g day 2026-01-01" ] && [ "$(sed -n 2p "$WORK/plain.replay")" = "g normal" ] ||
  fail "the recordings do not say which game they hold: $(sed -n 2p "$WORK/first.replay" "$WORK/plain.replay")"

# The day's key in a running game: the game in progress is kept as it
# stood, and today's game begins as the program does, is kept apart, and
# says how it ended (on stdout, over the picture, beside the kept game).
kept=$XDG_DATA_HOME/kururira/replays
today=$(date -u +%F)
games_kept() { [ "$(find "$kept" -name '*.replay' 2>/dev/null | wc -l)" -ge "$1" ]; }
start_game "$WORK/key.trace"
wait_for "$LIMIT" "the first traced frame" traced "$WORK/key.trace"
sleep 0.5
press d
wait_for "$LIMIT" "the game before the day's kept" games_kept 1
sleep 0.5
screenshot key-day
press BackSpace
ends_with 0 "Backspace in the day's game"
wait_for "$LIMIT" "the day's game kept" games_kept 2
day_file=$(grep -l '^g day ' "$kept"/*.replay)
[ "$(sed -n 2p "$day_file")" = "g day $today" ] || fail "the day's key played $(sed -n 2p "$day_file")"
[ "$(dealt "$day_file" | head -n1)" = "s$(date -u -d "$today" +%s)" ] || fail "the day's key dealt $(dealt "$day_file")"
[ "$(grep -c '^g normal$' "$kept"/*.replay | grep -c ':1$')" -eq 1 ] || fail "the game before it was not kept apart"
grep -q "^the day's game $today: score [0-9]*, speed [0-9]*, [0-9]*:[0-9][0-9], longest chain [0-9]*$" "$WORK/key.trace" ||
  fail "no result line on stdout: $(grep -v '^cursor' "$WORK/key.trace" | head -n3)"
result=${day_file%.replay}.result
[ "$(cat "$result")" = "$(grep "^the day's game" "$WORK/key.trace")" ] || fail "the result beside the game: $(cat "$result")"
[ "$(label key-day)" != "$(label plain)" ] || fail "the day's key's game does not say it is the day's"
status=0
(cd "$ROOT" && env -u DISPLAY "$GAME" --check "$day_file") >"$WORK/key.check" 2>&1 || status=$?
[ "$status" -eq 0 ] && says "$WORK/key.check" '"fair": true' && says "$WORK/key.check" "\"kind\": \"day\", \"day\": \"$today\"" ||
  fail "--check on the day's key's game ($status): $(cat "$WORK/key.check")"

# From the end of any game, D begins today's game next.
rm -rf "$kept"
start_game "$WORK/end-d.trace"
wait_for "$LIMIT" "the first traced frame" traced "$WORK/end-d.trace"
raise_until_asked "$WORK/end-d.trace" 1
grep -q '^end FROM SPEED 1|' "$WORK/end-d.trace" || fail "the game's end: $(grep '^end' "$WORK/end-d.trace")"
sleep 0.5
press d
wait_for "$LIMIT" "D to answer the question" grep -q '^answer yes$' "$WORK/end-d.trace"
wait_for "$LIMIT" "the game before today's kept" games_kept 1
sleep 0.5
press BackSpace
ends_with 0 "Backspace in today's game begun from the end"
wait_for "$LIMIT" "today's game kept" games_kept 2
grep -q "^g day $today$" "$(ls "$kept"/*.replay | tail -n1)" || fail "D at the end played $(sed -n 2p "$kept"/*.replay)"

# At its end (the stack topped out) the day's game says how it went, over
# the picture beside the question, and on stdout.
start_game "$WORK/over.trace" --daily 2026-01-01
wait_for "$LIMIT" "the first traced frame" traced "$WORK/over.trace"
raise_until_asked "$WORK/over.trace" 1
screenshot day-over
grep -q "^the day's game 2026-01-01: score [0-9]*, speed [0-9]*, [0-9]*:[0-9][0-9], longest chain [0-9]*$" "$WORK/over.trace" ||
  fail "no result line at the day's game's end: $(grep -v '^cursor' "$WORK/over.trace" | head -n3)"
[ "$(convert "$OUT/day-over.png" -crop 254x30+458+560 -format '%[fx:mean]' info:)" != \
  "$(convert "$OUT/plain.png" -crop 254x30+458+560 -format '%[fx:mean]' info:)" ] || fail "no result over the picture"
press n
ends_with 0 "No at the day's game's end"
[ "$(grep -c "^the day's game" "$WORK/over.trace")" -eq 1 ] || fail "the result told more than once"

(cd "$ROOT" && timeout 10 "$GAME" --daily 2999-01-01) >/dev/null 2>"$WORK/future.err"
[ $? -eq 2 ] && [ "$(wc -l <"$WORK/future.err")" -eq 1 ] && grep -q "2999-01-01 is still to come" "$WORK/future.err" ||
  fail "a day to come: $(cat "$WORK/future.err")"
echo "day: ok"
