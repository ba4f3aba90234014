#!/bin/sh
# --check on a table of recordings, for each program that has it (the
# desktop's and the headless one): its line of JSON and its status. The
# day's game and the normal one were recorded by the desktop program.
#   check.sh PROGRAM TESTS_DIR OUT_DIR
set -eu
program=$1 tests=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: check: $*" >&2; exit 1; }
day="$tests/web/desktop-day.replay"
sed 's/ r329349549/ r329349550/' "$day" >"$out/drawn.replay"    # one draw chosen by hand
sed 's/ s1767225600/ s1767312000/' "$day" >"$out/moved.replay"  # its seed moved a day on
head -c 2000 "$day" >"$out/cut.replay"
# As the desktop writes a day's game now: the game line says which.
sed '1s/ 5 / 6 /; 1a g day 2026-01-01' "$day" >"$out/six.replay"
sed '1s/ 5 / 6 /; 1a g day 2026-01-02' "$day" >"$out/renamed.replay"     # its day changed
sed '1s/ 5 / 6 /; 1a g normal' "$day" >"$out/named-normal.replay"        # dealt so, called normal
printf 'not a recording\n' >"$out/text.replay"
# expect_check FILE STATUS TEXT...: --check FILE ends with STATUS (on no
# display) and its one line holds each TEXT.
expect_check() {
  file=$1 want=$2
  shift 2
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --check "$file" >"$out/check.out" 2>"$out/check.err" || status=$?
  [ "$status" -eq "$want" ] || fail "$file: status $status, $want wanted: $(cat "$out/check.out" "$out/check.err")"
  [ "$(wc -l <"$out/check.out")" -eq 1 ] || fail "$file: not one line: $(cat "$out/check.out")"
  for text in "$@"; do
    grep -qF -- "$text" "$out/check.out" || fail "$file: no '$text' in $(cat "$out/check.out")"
  done
}
expect_check "$day" 0 '{"followed": true, "fair": true, "score": 900, "level": 1, "frames": 384, "ms": 6389, "cleared": 9, "chain": 1, "group": 6, "swaps": 0, "kind": "day", "day": "2026-01-01", "problem": null}'
expect_check "$tests/web/desktop-ended.replay" 0 '"followed": true, "fair": true' '"kind": "normal", "day": null, "problem": null}'
expect_check "$out/drawn.replay" 1 '"fair": false' \
  '"problem": "frame 1: the draw 329349550 is not the generator'"'"'s (329349549) for the seed 1767225600"'
expect_check "$out/moved.replay" 1 '"followed": true, "fair": false' '"day": "2026-01-02"' "for the seed 1767312000"
expect_check "$out/six.replay" 0 '{"followed": true, "fair": true, "score": 900, "level": 1, "frames": 384, "ms": 6389, "cleared": 9, "chain": 1, "group": 6, "swaps": 0, "kind": "day", "day": "2026-01-01", "problem": null}'
expect_check "$out/renamed.replay" 1 '"followed": true, "fair": false' '"day": "2026-01-02"' \
  '"problem": "frame 1: the day'"'"'s game of 2026-01-02 is dealt from the seed 1767225600, that of 2026-01-01"'
expect_check "$out/named-normal.replay" 0 '"fair": true' '"kind": "normal", "day": null'
expect_check "$out/cut.replay" 1 '"followed": false' 'cut short'
expect_check "$tests/replays/chain.replay" 1 '"followed": true, "fair": false' "is not the generator's"
expect_check "$out/text.replay" 1 '"followed": false, "fair": false' '"problem": "cannot replay'
echo "check: each recording told apart"
