#!/bin/bash
# A game recorded in the window plays back identically in the window: the
# traced state of every frame and the end are the same. A broken file is
# refused before any window opens; Backspace ends a replay early.
. "$(dirname "$0")/lib.sh" "$1" "$2"
# Kept in the test's folder, to be read after a failure.
WORK=$(mktemp -d "$OUT/work.XXXXXX")
start_xvfb

start_game "$WORK/record.trace" --record "$WORK/game.replay"
wait_for "$LIMIT" "the first traced frame" traced "$WORK/record.trace"
for key in Right a Up Up a q Left a Down a q Right Right a; do press $key; done
sleep 0.5
screenshot recorded-end
press BackSpace
wait_game || fail "the recorded game ended with $?"

start_game "$WORK/replay.trace" --play-through "$WORK/game.replay"
ends_with 0 "the replay"
cmp -s <(grep '^cursor' "$WORK/record.trace") <(grep '^cursor' "$WORK/replay.trace") ||
  fail "the replay's frames differ: $(diff <(grep '^cursor' "$WORK/record.trace") <(grep '^cursor' "$WORK/replay.trace") | head -3)"
[ "$(grep -c '^cursor' "$WORK/replay.trace")" -gt 10 ] || fail "too few frames traced"

# Backspace from the viewer ends a replay early, with 0.
start_game /dev/null --replay "$WORK/game.replay"
sleep 0.3
press BackSpace
ends_with 0 "Backspace in a replay"

# A broken file: refused by line, no window.
head -c 200 "$WORK/game.replay" >"$WORK/cut.replay"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --replay "$WORK/cut.replay") >/dev/null 2>"$WORK/cut.err"
[ $? -eq 1 ] || fail "a truncated replay was not refused with 1"
grep -q "cut.replay: line [0-9]*: cut short" "$WORK/cut.err" || fail "truncated replay: $(cat "$WORK/cut.err")"
# Files that are not files: refused with a message at once, never waited on.
mkfifo "$WORK/fifo"
mkdir "$WORK/folder"
for how in "--record $WORK/folder" "--record $WORK/fifo" "--record /dev/null" "--record $WORK/none/x.replay" \
  "--replay $WORK/folder" "--replay $WORK/fifo" "--replay /dev/zero"; do
  # shellcheck disable=SC2086
  (cd "$ROOT" && timeout "$LIMIT" "$GAME" $how) >/dev/null 2>"$WORK/odd.err"
  status=$?
  [ $status -eq 1 ] || fail "$how: status $status"
  grep -q -E "is a folder|not a regular file|no folder" "$WORK/odd.err" || fail "$how: $(cat "$WORK/odd.err")"
done

# A start that fails, or a second copy, leaves an earlier recording alone.
echo "an earlier recording" >"$WORK/old.replay"
(cd "$ROOT" && env -u DISPLAY timeout "$LIMIT" "$GAME" --record "$WORK/old.replay") >/dev/null 2>"$WORK/nodisplay.err"
status=$?
[ $status -eq 255 ] || fail "no display: status $status: $(cat "$WORK/nodisplay.err")"
start_game /dev/null
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --record "$WORK/old.replay") >/dev/null 2>"$WORK/second.err"
status=$?
[ $status -eq 255 ] || fail "a second copy recording: status $status: $(cat "$WORK/second.err")"
press BackSpace
ends_with 0 "Backspace in the first copy"
[ "$(cat "$WORK/old.replay")" = "an earlier recording" ] || fail "a failed start touched the recording"
ls "$WORK"/old.replay.part-* >/dev/null 2>&1 && fail "a failed start left a file beside the recording"

# A full disk (a file size limit): said at once, the game goes on, ends with
# 1; what was recorded before is kept under its working name, the file asked
# for is not replaced, and the part replays to its end as an unfinished game.
(cd "$ROOT" && trap '' XFSZ && ulimit -f 2 && exec "$GAME" --record "$WORK/full.replay") \
  >/dev/null 2>"$WORK/full.err" &
GAME_PID=$!
WINDOW=$(window_of $GAME_PID) || fail "full disk: no game window: $(cat "$WORK/full.err")"
wait_for "$LIMIT" "full disk: the recording's stop to be said" says "$WORK/full.err" "recording stopped"
grep -q "recording stopped: File too large" "$WORK/full.err" || fail "full disk: $(cat "$WORK/full.err")"
kill -0 $GAME_PID 2>/dev/null || fail "full disk: the game did not go on"
press BackSpace
wait_game
[ $? -eq 1 ] || fail "full disk: the game did not end with 1"
[ -e "$WORK/full.replay" ] && fail "full disk: the unfinished recording took the file's place"
part=$(ls "$WORK"/full.replay.part-* 2>/dev/null | head -n1)
[ -n "$part" ] || fail "full disk: nothing kept"
grep -q "kept, unfinished, in $part" "$WORK/full.err" || fail "full disk: not told where: $(cat "$WORK/full.err")"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --play-through "$part") >/dev/null 2>"$WORK/full-replay.err" ||
  fail "full disk: the part kept does not replay: $(cat "$WORK/full-replay.err")"
grep -q "unfinished" "$WORK/full-replay.err" || fail "full disk: the replay does not say it is unfinished"

# Killed while recording: the game so far waits beside the target, whole.
start_game /dev/null --record "$WORK/killed.replay"
sleep 1
kill -KILL $GAME_PID
wait $GAME_PID 2>/dev/null
part=$(ls "$WORK"/killed.replay.part-* 2>/dev/null | head -n1)
[ -n "$part" ] || fail "killed: nothing kept"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --play-through "$part") >/dev/null 2>"$WORK/killed.err" ||
  fail "killed: the part kept does not replay: $(cat "$WORK/killed.err")"
# Every game played without --record is kept in the player's data folder;
# --replays lists it with its result, --replay alone plays the newest.
KEPT="$XDG_DATA_HOME/kururira/replays"
rm -rf "$KEPT"
start_game "$WORK/kept.trace"
wait_for "$LIMIT" "the first traced frame" traced "$WORK/kept.trace"
for key in Right a Up a q; do press $key; done
press BackSpace
ends_with 0 "Backspace in a kept game"
kept=$(ls "$KEPT")
[ "$(echo "$kept" | wc -l)" -eq 1 ] && [[ $kept == 20*.replay ]] || fail "kept games: '$kept'"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --replays) >"$WORK/list.out" 2>&1 || fail "--replays: $(cat "$WORK/list.out")"
grep -Eq "  [0-9]+\*? +1\*?( +[0-9]+\*?){4}  $kept\$" "$WORK/list.out" ||
  fail "--replays does not show the game's score, speed and figures: $(cat "$WORK/list.out")"
# The viewer holds at the end, before the last frame, which ends the game,
# until a key plays it.
# (The trace has a line for each frame that changed something.)
frames_at_least() { [ "$(grep -c '^cursor' "$1")" -ge "$2" ]; }
# The last frame may have changed the picture (a raise, the rise, in the
# frame of the Backspace) or not: the held viewer has shown all the frames
# before it, one line fewer or none, and then shows nothing more.
start_game "$WORK/kept-replay.trace" --replay
played=$(grep -c '^cursor' "$WORK/kept.trace")
wait_for "$LIMIT" "the replay to reach its end" frames_at_least "$WORK/kept-replay.trace" $((played - 1))
held() {
  local before
  before=$(grep -c '^cursor' "$WORK/kept-replay.trace")
  sleep 1.5
  [ "$(grep -c '^cursor' "$WORK/kept-replay.trace")" -eq "$before" ]
}
wait_for "$LIMIT" "the viewer to hold at the end" held
kill -0 "$GAME_PID" 2>/dev/null || fail "the viewer did not wait at the end"
shown=$(grep -c '^cursor' "$WORK/kept-replay.trace")
[ "$shown" -ge $((played - 1)) ] && [ "$shown" -le "$played" ] || fail "the viewer held after $shown of $played frames"
screenshot viewer-end
press space
ends_with 0 "the newest kept game's replay, played to its end"
cmp -s <(grep '^cursor' "$WORK/kept.trace") <(grep '^cursor' "$WORK/kept-replay.trace") || fail "the kept game replays otherwise"
[ "$(ls "$KEPT")" = "$kept" ] || fail "a replay was kept as a game: $(ls "$KEPT")"

# The viewer's controls over a long game: seeks every way, steps, speeds,
# chains; then at the end it plays the last frame and ends as recorded, every
# digest on the way having matched (a replay that stops matching ends with 1).
start_game /dev/null --replay "$ROOT/tests/replays/long.replay"
sleep 0.5
for key in End Home Right Right shift+Right Next Next Prior comma comma period period bracketright bracketright \
  bracketright bracketright bracketleft Left shift+Left space period comma space End; do
  press "$key"
  sleep 0.15
done
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the viewer did not wait at the end after the seeks"
screenshot viewer-seeks
press space
ends_with 0 "the long game's replay after the viewer's seeks"
grep -q "replay" "$OUT/stderr.log" && fail "the replay after the seeks: $(cat "$OUT/stderr.log")"

# F1 shows the viewer's card over a replay, which holds meanwhile; the key
# that puts it away (Space, the viewer's pause) is the card's alone, and the
# replay plays on.
start_game "$WORK/card.trace" --replay "$ROOT/tests/replays/long.replay"
wait_for "$LIMIT" "the replay to play" frames_at_least "$WORK/card.trace" 30
press F1
# grows FILE: the trace gains frames within 1.5 s; still FILE: it does not.
grows() {
  local before
  before=$(grep -c '^cursor' "$1")
  sleep 1.5
  [ "$(grep -c '^cursor' "$1")" -gt "$before" ]
}
still() { ! grows "$1"; }
wait_for "$LIMIT" "the viewer's card to hold the replay" still "$WORK/card.trace"
screenshot viewer-card
press space
wait_for "$LIMIT" "the replay to play on once the card is put away" grows "$WORK/card.trace"
press BackSpace
ends_with 0 "a replay ended after its card"

# A recording that stops matching 30 s in (frame 1800's digest altered): the
# viewer's look-ahead finds it and says so while the window plays on; End
# holds before it, and playing on stops there, with the problem and 1.
awk 'NR == 1802 { sub(/#[0-9a-f]*/, "#0000000000000001") } { print }' "$ROOT/tests/replays/long.replay" \
  >"$WORK/altered-later.replay"
start_game "$WORK/altered-later.trace" --replay "$WORK/altered-later.replay"
wait_for "$LIMIT" "the mismatch 30 s in to be found" says "$OUT/stderr.log" "stops matching the game at 0:30"
kill -0 "$GAME_PID" 2>/dev/null || fail "the viewer ended on a mismatch 30 s in: $(cat "$OUT/stderr.log")"
traced "$WORK/altered-later.trace" || fail "the viewer showed nothing of a recording that matches for 30 s"
press End
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "End went past the mismatch: $(cat "$OUT/stderr.log")"
screenshot viewer-mismatch
press space
ends_with 1 "playing on into the mismatch"
grep -q "replay .*altered-later.replay: frame 1800: the game's state differs" "$OUT/stderr.log" ||
  fail "the mismatch at its end: $(cat "$OUT/stderr.log")"

# Two copies at once, each with settings of its own, one data folder: two
# games kept, neither over the other.
SETTINGS="$XDG_CONFIG_HOME/kururira/settings"
before=$(ls "$KEPT" | wc -l)
pids=""
for copy in 1 2; do
  mkdir -p "$WORK/copy$copy/kururira"
  cp "$SETTINGS" "$WORK/copy$copy/kururira/settings"
  (cd "$ROOT" && XDG_CONFIG_HOME="$WORK/copy$copy" exec "$GAME") >/dev/null 2>"$WORK/copy$copy.err" &
  pids="$pids $!"
done
windows=""
for pid in $pids; do
  windows="$windows $(window_of "$pid")" || fail "two copies at once: no window for $pid: $(cat "$WORK"/copy*.err)"
done
# A game keeps no key while its window is not in focus, and a copy whose
# window shows takes the focus (no window manager here): a copy shown late
# can take it between the focus given and the key. So the key again, with
# the focus again, until the copy ends.
set -- $windows
for pid in $pids; do
  WINDOW=$1
  shift
  for try in 1 2 3; do
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
    press BackSpace
    for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  GAME_PID=$pid
  wait_game 1 || fail "two copies at once: a copy ended with $?"
done
[ "$(ls "$KEPT" | wc -l)" -eq $((before + 2)) ] || fail "two copies at once kept: $(ls "$KEPT")"

# Turned off in the settings: nothing is kept.
cp "$SETTINGS" "$WORK/settings.saved"
echo keep_replays=0 >>"$SETTINGS"
start_game /dev/null
press BackSpace
ends_with 0 "a game not kept"
[ "$(ls "$KEPT" | wc -l)" -eq $((before + 2)) ] || fail "keep_replays=0 kept a game: $(ls "$KEPT")"
cp "$WORK/settings.saved" "$SETTINGS"

# A folder that cannot be made (a file in its place): said once, and the game
# plays and ends as ever.
rm -rf "$KEPT"
echo "not a folder" >"$KEPT"
start_game "$WORK/unkept.trace"
wait_for "$LIMIT" "the first traced frame" traced "$WORK/unkept.trace"
press BackSpace
ends_with 0 "a game that could not be kept"
[ "$(grep -c "this game is not kept" "$OUT/stderr.log")" -eq 1 ] || fail "not kept, not said once: $(cat "$OUT/stderr.log")"
rm -f "$KEPT"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --replay) >/dev/null 2>"$WORK/none.err"
[ $? -eq 1 ] && grep -q "no kept game to replay" "$WORK/none.err" || fail "--replay with none kept: $(cat "$WORK/none.err")"

# A full disk while keeping: said once, the game goes on and ends with 0.
(cd "$ROOT" && trap '' XFSZ && ulimit -f 2 && exec "$GAME") >/dev/null 2>"$WORK/kept-full.err" &
GAME_PID=$!
WINDOW=$(window_of $GAME_PID) || fail "full disk while keeping: no game window: $(cat "$WORK/kept-full.err")"
wait_for "$LIMIT" "full disk while keeping: the stop to be said" says "$WORK/kept-full.err" "keeping this game"
press BackSpace
ends_with 0 "a kept game on a full disk"
[ "$(grep -c "keeping this game: recording stopped: File too large" "$WORK/kept-full.err")" -eq 1 ] ||
  fail "full disk while keeping: $(cat "$WORK/kept-full.err")"
# t in the viewer takes the game over at the frame on show (here paused part
# way): it goes on live, is kept as a game of its own that says where it came
# from, replays from its own file frame for frame as it was played, and is
# no day's game to a check.
rm -rf "$KEPT"
start_game "$WORK/on.trace" --replay "$ROOT/tests/replays/long.replay"
wait_for "$LIMIT" "the replay's first frame" traced "$WORK/on.trace"
press Right
sleep 0.5
press space
sleep 0.3
press t
wait_for "$LIMIT" "the replay to be taken over" grep -q '^took over$' "$WORK/on.trace"
raise_until_asked "$WORK/on.trace" $(($(grep -c '^ask' "$WORK/on.trace") + 1))
grep -q '^end PLAYED ON|' "$WORK/on.trace" || fail "the end of the game played on: $(grep '^end' "$WORK/on.trace")"
press n
ends_with 0 "No in the game played on"
on_file=$(ls "$KEPT"/*.replay)
[ "$(echo "$on_file" | wc -l)" -eq 1 ] || fail "played on, kept: $(ls "$KEPT")"
sed -n 2p "$on_file" | grep -Eq '^g on [0-9]+ [0-9]+ long\.replay @[0-9a-f]+$' ||
  fail "the game played on says: $(sed -n 2p "$on_file" | cut -c1-60)"
start_game "$WORK/on-replay.trace" --play-through "$on_file"
ends_with 0 "the game played on, replayed"
# The trace says each frame that differs from the one before: both go on
# from the frame on show when it was taken over.
shown=$(sed '/^took over$/q' "$WORK/on.trace" | grep '^cursor' | tail -n1)
live=$( (echo "$shown"; sed -n '/^took over$/,$p' "$WORK/on.trace" | grep '^cursor') | uniq)
again=$( (echo "$shown"; grep '^cursor' "$WORK/on-replay.trace") | uniq)
[ "$(echo "$live" | wc -l)" -gt 5 ] && [ "$live" = "$again" ] ||
  fail "the game played on replays otherwise: $(diff <(echo "$live") <(echo "$again") | head -3)"
(cd "$ROOT" && timeout "$LIMIT" "$GAME" --replays) >"$WORK/on.list" 2>&1
grep -q "(played on from long.replay at [0-9]*:[0-9][0-9])" "$WORK/on.list" || fail "the list says: $(cat "$WORK/on.list")"
(cd "$ROOT" && env -u DISPLAY SDL_VIDEODRIVER=offscreen timeout "$LIMIT" "$GAME" --check "$on_file") >"$WORK/on.check" 2>&1
[ $? -eq 1 ] && grep -q '"followed": true, "fair": false' "$WORK/on.check" &&
  grep -q 'a game played on from long.replay at pass [0-9]*, not dealt in it' "$WORK/on.check" ||
  fail "a check of the game played on: $(cat "$WORK/on.check")"
echo "replay: ok"
