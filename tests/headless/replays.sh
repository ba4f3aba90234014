#!/bin/sh
# The headless program checks recordings: each golden replay plays as
# recorded (status 0, said on stdout), and a recording that the game no
# longer follows, or that is no recording, ends with status 1 and a line
# naming the problem.
#   replays.sh PROGRAM REPLAY_DIR OUT_DIR
set -eu
program=$1 replays=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: headless: $*" >&2; exit 1; }
for replay in "$replays"/*.replay; do
  "$program" --replay "$replay" >"$out/out" 2>"$out/err" || fail "$replay: status $?: $(cat "$out/err")"
  grep -q "played as recorded" "$out/out" || fail "$replay: not said to play as recorded: $(cat "$out/out")"
done
# expect_refused NAME FILE WHAT: played, FILE ends with status 1 and says WHAT.
expect_refused() {
  status=0
  "$program" --replay "$2" >"$out/out" 2>"$out/err" || status=$?
  [ "$status" -eq 1 ] || fail "$1: status $status, 1 wanted"
  grep -q "$3" "$out/err" || fail "$1: not said: $3 (said: $(cat "$out/err"))"
}
# The first stored digest of a golden replay, one bit changed.
awk '!done && / #[0-9a-f]+$/ { n = split($0, p, "#"); d = p[n]; last = substr(d, 16, 1);
  sub(/.$/, last == "0" ? "1" : "0", $0); done = 1 } { print }' "$replays/long.replay" >"$out/changed.replay"
expect_refused "a changed digest" "$out/changed.replay" "the game's state differs from the recording"
# A desktop game of today's format: a close added half way, and an end line
# claiming 100 points more than the game reached.
ended="$replays/../web/desktop-ended.replay"
"$program" --replay "$ended" >"$out/out" 2>"$out/err" || fail "$ended: status $?: $(cat "$out/err")"
. "$replays/../fixtures/alter.sh"
closed_midway "$ended" >"$out/closed.replay"
expect_refused "a close half way" "$out/closed.replay" "a line after the game's end"
false_end "$ended" >"$out/false.replay"
expect_refused "a false end line" "$out/false.replay" "its end line claims"
printf 'not a recording\n' >"$out/text.replay"
expect_refused "a text file" "$out/text.replay" "cannot replay"
expect_refused "a missing file" "$out/missing.replay" "cannot replay"
echo "headless: every golden replay plays as recorded; the changed and the wrong files are refused"
