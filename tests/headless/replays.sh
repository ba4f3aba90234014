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
# --check, on a table of recordings: its JSON line and its status. The day's
# game and the normal one were recorded by the desktop program.
day="$replays/../web/desktop-day.replay"
sed 's/ r329349549/ r329349550/' "$day" >"$out/drawn.replay"     # one draw chosen by hand
sed 's/ s1767225600/ s1767312000/' "$day" >"$out/moved.replay"   # its seed moved a day on
head -c 2000 "$day" >"$out/cut.replay"
printf 'not a recording\n' >"$out/text.replay"
# expect_check FILE STATUS TEXT...: --check FILE ends with STATUS and its
# line holds each TEXT.
expect_check() {
  file=$1 want=$2
  shift 2
  status=0
  "$program" --check "$file" >"$out/check.out" 2>"$out/check.err" || status=$?
  [ "$status" -eq "$want" ] || fail "--check $file: status $status, $want wanted: $(cat "$out/check.out" "$out/check.err")"
  [ "$(wc -l <"$out/check.out")" -eq 1 ] || fail "--check $file: not one line: $(cat "$out/check.out")"
  for text in "$@"; do
    grep -qF -- "$text" "$out/check.out" || fail "--check $file: no '$text' in $(cat "$out/check.out")"
  done
}
expect_check "$day" 0 '"followed": true, "fair": true, "score": 900, "level": 1, "frames": 384, "kind": "day", "day": "2026-01-01", "problem": null}'
expect_check "$ended" 0 '"followed": true, "fair": true' '"kind": "normal", "day": null, "problem": null}'
expect_check "$out/drawn.replay" 1 '"fair": false' '"problem": "frame 1: the draw 329349550 is not the generator'"'"'s (329349549) for the seed 1767225600"'
expect_check "$out/moved.replay" 1 '"followed": true, "fair": false' '"day": "2026-01-02"' "for the seed 1767312000"
expect_check "$out/cut.replay" 1 '"followed": false' 'cut short'
expect_check "$replays/chain.replay" 1 '"followed": true, "fair": false' "is not the generator's"
expect_check "$out/text.replay" 1 '"followed": false, "fair": false' '"problem": "cannot replay'
printf 'not a recording\n' >"$out/text.replay"
expect_refused "a text file" "$out/text.replay" "cannot replay"
expect_refused "a missing file" "$out/missing.replay" "cannot replay"
echo "headless: every golden replay plays as recorded; the changed and the wrong files are refused; --check tells them apart"
