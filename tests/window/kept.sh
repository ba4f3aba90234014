#!/bin/bash
# The kept games on the real program, case by case: what is in the data
# folder before, what the program is asked, what is left there after and
# what it said. Odd entries (a sparse 2 GB file, a link out of the folder, a
# link to a FIFO, names printed with controls, a torn working file) and other
# copies (one still playing while another ends, eight at once).
. "$(dirname "$0")/lib.sh" "$1" "$2"
WORK=$(mktemp -d "$OUT/work.XXXXXX")
start_xvfb
export SDL_AUDIODRIVER=dummy
declare -A pid_of

# launch NAME [VAR=VALUE...]: a copy of the game with a settings folder of its
# own (one copy runs per settings folder) and the test's data folder; its
# trace in WORK/NAME.trace, its stderr in WORK/NAME.err.
launch() {
  local name=$1
  shift
  seen_card "$WORK/config-$name"
  (cd "$ROOT" && XDG_CONFIG_HOME="$WORK/config-$name" exec env "$@" "$GAME") >"$WORK/$name.trace" 2>"$WORK/$name.err" &
  pid_of[$name]=$!
}
# playing NAME: the copy has played a frame (it is past its start, and its
# game is being kept).
playing() { kill -0 "${pid_of[$1]}" 2>/dev/null && traced "$WORK/$1.trace"; }
# finish NAME: ends the copy as the system would (SIGTERM: the game ends as
# by closing its window); fails unless it ended with 0 and said nothing.
finish() {
  kill -TERM "${pid_of[$1]}"
  GAME_PID=${pid_of[$1]}
  wait_game || fail "$1: ended with $?: $(cat "$WORK/$1.err")"
  [ -s "$WORK/$1.err" ] && fail "$1 said: $(cat "$WORK/$1.err")"
  return 0
}
# play NAME [VAR=VALUE...]: one whole game, kept.
play() {
  launch "$@"
  wait_for "$LIMIT" "$1 to play" playing "$1"
  finish "$1"
}
# whole FILE: a finished recording (its last line the end's).
whole() { tail -n1 "$1" | grep -q '^e'; }

# One real game, to copy as older ones.
DATA="$WORK/data"
KEPT="$DATA/kururira/replays"
launch first XDG_DATA_HOME="$DATA"
wait_for "$LIMIT" "the first game to play" playing first
sleep 1.5  # a game of some length, to tear below
finish first
whole "$(ls "$KEPT"/*.replay)" || fail "the first game was not kept whole: $(ls -l "$KEPT")"
game="$WORK/game.replay"
cp "$KEPT"/*.replay "$game"
reset_folder() {
  rm -rf "$KEPT"
  mkdir -p "$KEPT"
  for s in 01 02 03; do cp "$game" "$KEPT/2020-01-01_00-00-$s.replay"; done
}

# A sparse file of 2 GB under a game's name: it alone breaks the 50 MB, so
# it goes, and only it; the game played is kept.
reset_folder
truncate -s 2G "$KEPT/2020-01-01_00-00-04.replay"
play sparse XDG_DATA_HOME="$DATA"
[ -e "$KEPT/2020-01-01_00-00-04.replay" ] && fail "sparse: the 2 GB file stays"
[ "$(ls "$KEPT" | wc -l)" -eq 4 ] || fail "sparse: left in the folder: $(ls "$KEPT")"

# A link to a 60 MB file outside, and one to a FIFO: neither read, sized,
# nor removed; the list passes over them and says so once.
reset_folder
truncate -s 60M "$WORK/outside.bin"
ln -s "$WORK/outside.bin" "$KEPT/2020-01-01_00-00-05.replay"
mkfifo "$WORK/fifo"
ln -s "$WORK/fifo" "$KEPT/2020-01-01_00-00-06.replay"
play links XDG_DATA_HOME="$DATA"
[ "$(ls "$KEPT" | wc -l)" -eq 6 ] || fail "links: left in the folder: $(ls -l "$KEPT")"
[ -L "$KEPT/2020-01-01_00-00-05.replay" ] && [ "$(stat -c %s "$WORK/outside.bin")" -eq $((60 << 20)) ] ||
  fail "links: the link out of the folder or its file changed"
(cd "$ROOT" && XDG_DATA_HOME="$DATA" timeout 10 "$GAME" --replays) >"$WORK/list.out" 2>"$WORK/list.err" ||
  fail "links: --replays ended with $?: $(cat "$WORK/list.err")"
grep -q "00-00-0[56]" "$WORK/list.out" && fail "links: listed: $(cat "$WORK/list.out")"
[ "$(grep -c "2 links under a kept game's name passed over" "$WORK/list.err")" -eq 1 ] &&
  [ "$(wc -l <"$WORK/list.err")" -eq 1 ] || fail "links: said: $(cat "$WORK/list.err")"

# A data folder whose name holds controls (ESC, a C1 CSI, a right-to-left
# override): printed escaped, never raw.
odd="$WORK/$(printf 'odd\033[31m\xc2\x9b2J\xe2\x80\xae')"
mkdir -p "$odd/kururira/replays"
cp "$game" "$odd/kururira/replays/2020-01-01_00-00-01.replay"
(cd "$ROOT" && XDG_DATA_HOME="$odd" timeout 10 "$GAME" --replays) >"$WORK/odd.out" 2>&1 ||
  fail "controls: --replays ended with $?: $(cat "$WORK/odd.out")"
LC_ALL=C grep -q $'\033\|\xc2\x9b\|\xe2\x80\xae' "$WORK/odd.out" && fail "controls: printed raw: $(cat -v "$WORK/odd.out")"
grep -q "2020-01-01 00:00:01" "$WORK/odd.out" || fail "controls: the game not listed: $(cat -v "$WORK/odd.out")"

# A copy still playing while another ends: the other's rotation leaves its
# working file, and its game is kept whole when it ends.
reset_folder
launch playing XDG_DATA_HOME="$DATA"
wait_for "$LIMIT" "the first copy to play" playing playing
play other XDG_DATA_HOME="$DATA"
ls "$KEPT"/*.part-* >/dev/null 2>&1 || fail "a copy playing: its working file went when the other ended: $(ls "$KEPT")"
finish playing
ls "$KEPT"/*.part-* >/dev/null 2>&1 && fail "a copy playing: a working file stays after both ended: $(ls "$KEPT")"
[ "$(ls "$KEPT" | wc -l)" -eq 5 ] || fail "a copy playing: left in the folder: $(ls "$KEPT")"

# Eight copies started at once (most in the same second): eight games kept,
# none over another, each whole.
reset_folder
for n in 1 2 3 4 5 6 7 8; do launch "copy$n" XDG_DATA_HOME="$DATA"; done
# A game whose window is not in focus is held: each is given it in turn,
# once every window shows (a window shown takes it, with no manager).
declare -A window_of_copy
for n in 1 2 3 4 5 6 7 8; do
  window_of_copy[copy$n]=$(window_of "${pid_of[copy$n]}") || fail "copy $n: no window: $(cat "$WORK/copy$n.err")"
done
focused_and_playing() { xdotool windowfocus --sync "${window_of_copy[$1]}" 2>/dev/null; playing "$1"; }
for n in 1 2 3 4 5 6 7 8; do wait_for "$LIMIT" "copy $n to play" focused_and_playing "copy$n"; done
for n in 1 2 3 4 5 6 7 8; do finish "copy$n"; done
[ "$(ls "$KEPT" | wc -l)" -eq 11 ] || fail "eight copies: left in the folder: $(ls "$KEPT")"
for f in "$KEPT"/*; do whole "$f" || fail "eight copies: $f is not a whole game"; done

# A working file whose last line was torn (a power cut): played as far as it
# goes, the torn line dropped, and listed as unfinished.
torn="$KEPT/2020-01-01_00-00-09.replay.part-AbCdEf"
head -n -1 "$game" | head -c -3 >"$torn"
(cd "$ROOT" && XDG_DATA_HOME="$DATA" timeout "$LIMIT" "$GAME" --play-through "$torn") >/dev/null 2>"$WORK/torn.err" ||
  fail "torn: the unfinished game did not play: $(cat "$WORK/torn.err")"
grep -q "an unfinished recording, played as far as it goes" "$WORK/torn.err" || fail "torn: said: $(cat "$WORK/torn.err")"
(cd "$ROOT" && XDG_DATA_HOME="$DATA" timeout 10 "$GAME" --replays) >"$WORK/list.out" 2>&1
grep -q "2020-01-01 00:00:09 .*(unfinished)" "$WORK/list.out" || fail "torn: listed: $(cat "$WORK/list.out")"
# A close added part way: refused before a window opens. An end line that
# claims more than the game reached: played, and refused at its end.
closed_midway "$game" >"$WORK/closed.replay"
(cd "$ROOT" && timeout 10 "$GAME" --replay "$WORK/closed.replay") >/dev/null 2>"$WORK/closed.err"
[ $? -eq 1 ] && grep -q "closed.replay: line [0-9]*: a line after the game's end" "$WORK/closed.err" ||
  fail "a close part way: $(cat "$WORK/closed.err")"
false_end "$game" >"$WORK/false.replay"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --play-through "$WORK/false.replay") >/dev/null 2>"$WORK/false.err"
[ $? -eq 1 ] && grep -q "false.replay: frame [0-9]*: the game ended with [0-9]* at speed [0-9]*, not the [0-9]* at speed [0-9]* its end line claims" \
  "$WORK/false.err" || fail "a false end line: $(cat "$WORK/false.err")"
echo "kept: ok"
