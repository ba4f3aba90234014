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
(cd "$ROOT" && timeout 10 "$GAME" --daily 2999-01-01) >/dev/null 2>"$WORK/future.err"
[ $? -eq 2 ] && [ "$(wc -l <"$WORK/future.err")" -eq 1 ] && grep -q "2999-01-01 is still to come" "$WORK/future.err" ||
  fail "a day to come: $(cat "$WORK/future.err")"
echo "day: ok"
