#!/bin/bash
# The Windows program under wine, in a window under Xvfb and a window manager,
# driven with xdotool as on Linux: its window and picture (pixel for pixel the
# Linux program's), keys, pause, Backspace, a second copy, replays recorded
# on either system played on the other (the Linux one played with the mouse
# too), a start from a folder whose path has
# spaces and non-ASCII letters, and missing data told in a message box.
#   wine.sh WINDOWS_BUILD LINUX_TRACED_PROGRAM OUTPUT_DIR
WIN=$(cd "$1" && pwd)
LINUX=$2
. "$(dirname "$0")/../window/lib.sh" "$LINUX" "$3"
export WINEPREFIX="$WIN/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Kept in the test's folder, to be read after a failure.
WORK=$(mktemp -d "$OUT/work.XXXXXX")
# The server and its helpers must not hold the caller's output open.
end_wine() { wineserver -k >/dev/null 2>&1; timeout 10 wineserver -w >/dev/null 2>&1; }
trap 'end_wine; cleanup' EXIT
# A server left from runs without a display would lend them its desktop.
end_wine
start_xvfb 1280x1024
start_wm
# A prefix of its own, made once per build folder (about 15 s); its server
# lives for this run only, so its desktop process knows this display.
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; } </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/kururira
# A player who has seen the how-to-play card, so the game plays at once (the
# card's own test is the Linux program's).
for roaming in "$WINEPREFIX"/drive_c/users/*/AppData/Roaming; do
  mkdir -p "$roaming/kururira" && printf 'help_seen=keys,pad,touch\r\n' >"$roaming/kururira/settings"
done

# The game as a player unpacks it, somewhere with spaces and accents in the
# path; started from another folder, it finds its data beside itself.
GAMEDIR="$WORK/Spiele mit Lücken/クルリラ ü"
mkdir -p "$GAMEDIR"
cp -r "$WIN"/kururira.exe "$WIN"/kururira_traced.exe "$WIN"/*.dll "$WIN"/dat "$WIN"/fonts "$GAMEDIR"/
wine_exe() { (cd "$WORK" && exec wine "$GAMEDIR/$1" "${@:2}"); }

# start_wine LOG [OPTION...]: the traced Windows program; WINDOW is its window.
start_wine() {
  local log=$1
  shift
  wine_exe kururira_traced.exe "$@" >"$log" 2>"$OUT/wine-stderr.log" &
  GAME_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --name '^クルリラ！$' 2>/dev/null | head -n1)
  [ -n "$WINDOW" ] || fail "no game window under wine: $(cat "$OUT/wine-stderr.log")"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}
lines() { grep -c '^cursor' "$1"; }
# The traced frames, whichever system wrote them (Windows ends lines with CR LF).
frames() { grep '^cursor' "$1" | tr -d '\r'; }

# --- The window, the keys, pause, a second copy, Backspace -----------------
LOG="$OUT/play.trace"
start_wine "$LOG" --record "$WORK/wine.replay"
geometry=$(xwininfo -id "$WINDOW")
echo "$geometry" | grep -q 'Width: 720' || fail "width: $geometry"
echo "$geometry" | grep -q 'Height: 640' || fail "height: $geometry"
sleep 1
screenshot wine-game
# The full picture is drawn: many colours, not a black or a blank window.
colours=$(convert "$OUT/wine-game.png" -format %k info:)
[ "$colours" -gt 1000 ] || fail "the window shows $colours colours"

before=$(state "$LOG")
press Right
press Up
after=$(state "$LOG")
col() { echo "$1" | cut -d' ' -f2,3; }
[ "$(col "$before")" != "$(col "$after")" ] || fail "the arrows did not move the cursor: $after"
rows() { echo "$1" | sed 's/.* rows //'; }
swapped=""
for i in $(seq 6); do
  was=$(rows "$(state "$LOG")")
  press a
  sleep 0.2
  [ "$(rows "$(state "$LOG")")" != "$was" ] && swapped=1 && break
  press Down
done
[ -n "$swapped" ] || fail "a swapped nothing: $(state "$LOG")"

press p
sleep 0.3
n=$(lines "$LOG")
sleep 2
[ "$(lines "$LOG")" -eq "$n" ] || fail "the game moved while paused"
screenshot wine-paused
press p
sleep 1
[ "$(lines "$LOG")" -gt "$n" ] || fail "P did not resume the game"
# A panel held by the mouse through a pause is let go of where it stands.
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
rise=$(state "$LOG" | sed 's/.* rise \([0-9]*\) .*/\1/')
xdotool mousemove $((X + 300)) $((Y + 640 - rise - 80 + 20)) mousedown 1
on_column_2() { [ "$(state "$LOG" | cut -d' ' -f2 | tr -d '\r')" = 2 ]; }
wait_for "$LIMIT" "the press to put the cursor on column 2 under wine" on_column_2
press p
press p
xdotool mousemove_relative 3 0 mouseup 1
sleep 0.5
on_column_2 || fail "a panel held through a pause under wine was carried: the cursor went to $(state "$LOG" | cut -d' ' -f2,3)"

# The volume is kept in the player's roaming application data, nothing
# beside the program.
press minus
settings=$(ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/kururira/settings 2>/dev/null | head -n1)
for i in $(seq 30); do [ -n "$settings" ] && grep -q '^volume=90' "$settings" && break; sleep 0.1; done
grep -q '^volume=90' "$settings" 2>/dev/null || fail "the volume was not kept in the application data"
press equal
ls "$GAMEDIR" | grep -q -v -E '^(kururira\.exe|kururira_traced\.exe|.*\.dll|dat|fonts)$' &&
  fail "something was written beside the program: $(ls "$GAMEDIR")"

wine_exe kururira.exe >/dev/null 2>"$WORK/second.err"
status=$?
[ "$status" -eq 255 ] || fail "a second copy ended with $status"
grep -q "already running" "$WORK/second.err" || fail "a second copy said: $(cat "$WORK/second.err")"
kill -0 "$GAME_PID" || fail "the first copy ended"
# Windows paths in Windows words: one separator, no Linux folders.
grep -q 'Roaming\\kururira\\kururira\.lock' "$WORK/second.err" && ! grep -q 'Roaming/' "$WORK/second.err" ||
  fail "the second copy's message mixes separators: $(cat "$WORK/second.err")"
wine_exe kururira.exe --help >"$WORK/help.out" 2>&1 || fail "--help ended with $?"
grep -q 'dat\\ beside the program' "$WORK/help.out" && ! grep -q -e 'share' -e 'dat/' -e '^  ' "$WORK/help.out" ||
  fail "--help speaks of Linux folders or in columns: $(cat "$WORK/help.out")"

press BackSpace
wait_game || fail "Backspace ended the game under wine with $?"
cp "$WORK/wine.replay" "$OUT/"

# --- Recorded under wine, replayed on Linux --------------------------------
(cd "$ROOT" && exec "$LINUX" --play-through "$WORK/wine.replay") >"$OUT/linux-replay.trace" 2>"$OUT/linux-replay.err"
status=$?
[ "$status" -eq 0 ] || fail "the wine recording replayed on Linux with $status: $(cat "$OUT/linux-replay.err")"
cmp -s <(frames "$LOG") <(frames "$OUT/linux-replay.trace") ||
  fail "Linux replays the wine game otherwise: $(diff <(frames "$LOG") <(frames "$OUT/linux-replay.trace") | head -3)"

# --- Recorded on Linux, replayed under wine; the same frame on both --------
(cd "$ROOT" && exec "$LINUX" --record "$WORK/linux.replay") >"$OUT/linux.trace" 2>"$OUT/linux-record.err" &
GAME_PID=$!
WINDOW=$(window_of $GAME_PID) || fail "no game window"
[ -n "$WINDOW" ] || fail "no Linux window to record in"
for key in Right a Up a Left Left a; do press $key; done
# The mouse too: a click on a panel and a drag of one, so the recording holds
# the pointer (the window at scale 1: picture pixels from its corner).
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
xdotool mousemove $((X + 390)) $((Y + 540)) click 1
sleep 0.1
xdotool mousemove $((X + 230)) $((Y + 580)) mousedown 1
for dx in 15 30 45 60; do xdotool mousemove $((X + 230 + dx)) $((Y + 580)); sleep 0.03; done
xdotool mouseup 1
sleep 0.1
raise_until_asked "$OUT/linux.trace" 1
press n
wait_game || fail "the Linux game ended with $?"
grep -q -E '(^| )p[0-9]' "$WORK/linux.replay" || fail "the mouse left nothing in the Linux recording"

# question_shot NAME LOG: waits for the question in the replay traced in LOG
# and takes the window's picture while it is asked (a replay shows it for
# 0.8 s with the recorded answer chosen).
question_shot() {
  for i in $(seq 600); do grep -q '^ask' "$2" && break; sleep 0.05; done
  grep -q '^ask' "$2" || fail "$1: the replay never asked"
  sleep 0.3
  timeout 10 import -window "$WINDOW" "$OUT/$1.png" 2>/dev/null || fail "screenshot $1"
}
(cd "$ROOT" && exec "$LINUX" --play-through "$WORK/linux.replay") >"$OUT/linux-again.trace" 2>/dev/null &
GAME_PID=$!
WINDOW=$(window_of $GAME_PID) || fail "no game window"
question_shot linux-question "$OUT/linux-again.trace"
wait_game || fail "the Linux replay ended with $?"

start_wine "$OUT/wine-replay.trace" --play-through "$WORK/linux.replay"
question_shot wine-question "$OUT/wine-replay.trace"
wait_game || fail "the Linux recording replayed under wine with $?: $(cat "$OUT/wine-stderr.log")"
cmp -s <(frames "$OUT/linux.trace") <(frames "$OUT/wine-replay.trace") ||
  fail "wine replays the Linux game otherwise: $(diff <(frames "$OUT/linux.trace") <(frames "$OUT/wine-replay.trace") | head -3)"
grep -q '^answer no' "$OUT/wine-replay.trace" || fail "the replay under wine did not reach the end"
# Altered until it draws more than was recorded: refused at that frame, as
# on Linux, never a hang.
altered_recording chain.replay 200 add-q >"$WORK/altered.replay"
(cd "$WORK" && exec timeout "$LIMIT" wine "$GAMEDIR/kururira_traced.exe" --play-through "$WORK/altered.replay") \
  >/dev/null 2>"$WORK/altered.err"
status=$?
[ "$status" -eq 1 ] || fail "a drifted replay under wine ended with $status (124: it hung): $(cat "$WORK/altered.err")"
grep -q "frame [0-9]*: the game drew more random numbers than recorded" "$WORK/altered.err" ||
  fail "a drifted replay under wine said: $(cat "$WORK/altered.err")"
# A close added part way and a false end line, refused under wine in the
# same words as on Linux.
closed_midway "$WORK/linux.replay" >"$WORK/closed.replay"
false_end "$WORK/linux.replay" >"$WORK/false.replay"
for altered in closed false; do
  (cd "$ROOT" && exec timeout "$LIMIT" "$LINUX" --play-through "$WORK/$altered.replay") >/dev/null 2>"$WORK/$altered-linux.err"
  [ $? -eq 1 ] || fail "$altered: Linux did not refuse it: $(cat "$WORK/$altered-linux.err")"
  (cd "$WORK" && exec timeout "$LIMIT" wine "$GAMEDIR/kururira_traced.exe" --play-through "$WORK/$altered.replay") \
    >/dev/null 2>"$WORK/$altered-wine.err"
  [ $? -eq 1 ] || fail "$altered: wine did not refuse it: $(cat "$WORK/$altered-wine.err")"
  # The problem itself, after the file's name (a path in each system's form).
  linux_said=$(sed -n 's/.*\.replay[": ]*//p' "$WORK/$altered-linux.err" | tr -d '\r')
  wine_said=$(sed -n 's/.*\.replay[": ]*//p' "$WORK/$altered-wine.err" | tr -d '\r')
  [ -n "$linux_said" ] && [ "$linux_said" = "$wine_said" ] ||
    fail "$altered: Linux said '$(cat "$WORK/$altered-linux.err")', wine '$(cat "$WORK/$altered-wine.err")'"
done
# The viewer on both systems: a sequence of seeks, steps and speeds over the
# Linux recording, then the end's key: the replay plays on to its end as
# recorded, every digest matching (status 0), under wine as on Linux.
viewer_seeks() {
  sleep 0.5
  for key in End Home Right comma comma period bracketright Next Prior shift+Left End; do
    press "$key"
    sleep 0.15
  done
  sleep 1
  kill -0 "$GAME_PID" 2>/dev/null || fail "$1: the viewer did not wait at the end"
  screenshot "viewer-$1"
  press space
  wait_game || fail "$1: the replay after the viewer's seeks ended with $?"
}
start_wine /dev/null --replay "$WORK/linux.replay"
viewer_seeks wine
(cd "$ROOT" && exec "$LINUX" --replay "$WORK/linux.replay") >/dev/null 2>"$WORK/viewer-linux.err" &
GAME_PID=$!
WINDOW=$(window_of $GAME_PID) || fail "no game window for the Linux viewer"
viewer_seeks linux

# Play on from here under wine: t in the viewer takes the Linux game over;
# the game played on ends with its figures above the question, is kept in
# the player's application data, and replays on Linux to its end.
start_wine "$OUT/wine-on.trace" --replay "$WORK/linux.replay"
sleep 1
press t
wait_for "$LIMIT" "the replay under wine to be taken over" grep -q '^took over' "$OUT/wine-on.trace"
raise_until_asked "$OUT/wine-on.trace" $(($(grep -c '^ask' "$OUT/wine-on.trace") + 1))
grep -q '^end PLAYED ON|SCORE [0-9]* ' "$OUT/wine-on.trace" ||
  fail "the end of the game played on under wine: $(grep '^end' "$OUT/wine-on.trace")"
sleep 0.5
press n
wait_game || fail "the game played on under wine ended with $?"
played_on=$(ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/kururira/replays/*.replay 2>/dev/null | tail -n1)
[ -n "$played_on" ] && sed -n 2p "$played_on" | grep -q '^g on [0-9]* [0-9]* linux\.replay @' ||
  fail "the game played on under wine was kept as: $(sed -n 2p "$played_on" 2>/dev/null | cut -c1-50)"
(cd "$ROOT" && exec timeout "$LIMIT" "$LINUX" --play-through "$played_on") >/dev/null 2>"$WORK/on-linux.err" ||
  fail "the game played on under wine replays on Linux with $?: $(cat "$WORK/on-linux.err")"

# The same frame on both systems, pixel for pixel: both decode the pictures
# with SDL_image's own decoders and set the letters by the font's advances (the
# Linux program as the test command builds it, with its own SDL2_image and
# SDL2_ttf).
differ=$(compare -metric AE "$OUT/linux-question.png" "$OUT/wine-question.png" "$OUT/question-diff.png" 2>&1)
[ "$differ" = "0" ] || fail "the frame under wine differs from the Linux program's in $differ pixels (question-diff.png)"

# box_answered NAME: the message box the game shows (its picture in
# NAME.png) is answered with Enter; fails when none shows.
box_answered() {
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name '^kururira$' 2>/dev/null | head -n1)
  [ -n "$box" ] || fail "$1: no message box"
  sleep 0.5
  timeout 10 import -window "$box" "$OUT/$1.png" 2>/dev/null
  for i in $(seq 20); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    timeout 5 xdotool windowactivate "$box" key --window "$box" Return 2>/dev/null
    sleep 0.5
  done
}

# Missing data, started as from its icon (no console, no standard handles):
# said in a message box, then status 1.
EMPTY="$WORK/leer ü"
mkdir -p "$EMPTY"
cp "$WIN"/kururira.exe "$WIN"/*.dll "$EMPTY"/
(cd "$WORK" && exec wine "$WIN/tests/bare_start.exe" "$EMPTY/kururira.exe") >/dev/null 2>&1 &
GAME_PID=$!
box_answered wine-no-data
wait_game
status=$?
[ "$status" -eq 1 ] || fail "missing data ended with $status"
(cd "$WORK" && exec wine "$EMPTY/kururira.exe") >/dev/null 2>"$WORK/no-data.err"
grep -q 'looked in .*leer ü\\dat' "$WORK/no-data.err" && ! grep -q -e 'share' -e '/dat' "$WORK/no-data.err" ||
  fail "missing data is told in Linux folders: $(cat "$WORK/no-data.err")"

# The game's own face broken: said in Windows words (no Debian package), and
# a face that opens but cannot draw is named as one that cannot open is.
while read -r name how; do
  FONTDIR="$WORK/font-$name"
  rm -rf "$FONTDIR" && mkdir -p "$FONTDIR"
  cp -r "$WIN"/kururira.exe "$WIN"/*.dll "$WIN"/dat "$WIN"/fonts "$FONTDIR"/
  face="$FONTDIR/fonts/kururira-gothic.ttf"
  case $how in
    folder) rm "$face" && mkdir "$face" ;;
    halved) head -c $(($(stat -c %s "$face") / 2)) "$face" >"$face.half" && mv "$face.half" "$face" ;;
  esac
  (cd "$WORK" && exec wine "$FONTDIR/kururira.exe") >/dev/null 2>"$WORK/font-$name.err" &
  GAME_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --name '^クルリラ！$' 2>/dev/null | head -n1)
  [ -n "$WINDOW" ] || fail "font $name: no window: $(cat "$WORK/font-$name.err")"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  sleep 1  # the first frames draw the score panel's texts
  press BackSpace
  wait_game || fail "font $name: Backspace ended the game with $?"
  grep -q "unpack the game again" "$WORK/font-$name.err" && ! grep -q "fonts-ipafont" "$WORK/font-$name.err" ||
    fail "font $name: $(cat "$WORK/font-$name.err")"
  [ "$how" = folder ] || grep -q 'kururira-gothic.ttf: cannot' "$WORK/font-$name.err" ||
    fail "font $name: the broken face is not named: $(cat "$WORK/font-$name.err")"
done <<'CASES'
missing folder
halved halved
CASES

# Started as from its icon, an ordinary game leaves nothing in the temporary
# folder (the relaunch's two files for its messages are gone).
temp_files() { find "$WINEPREFIX/drive_c" -iname 'kur*.tmp' 2>/dev/null | wc -l; }
before=$(temp_files)
for i in 1 2 3; do
  (cd "$WORK" && exec wine "$WIN/tests/bare_start.exe" "$GAMEDIR/kururira.exe") >/dev/null 2>&1 &
  GAME_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --name '^クルリラ！$' 2>/dev/null | head -n1)
  [ -n "$WINDOW" ] || fail "no window when started as from the icon"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  press BackSpace
  wait_game || fail "started as from the icon, the game ended with $?"
done
[ "$(temp_files)" = "$before" ] || fail "temporary files left behind: $(find "$WINEPREFIX/drive_c" -iname 'kur*.tmp')"

# The day's game under wine is dealt as on Linux: the calendar reading and
# the first draws of 2026-01-01's, as the Linux program recorded them.
start_wine "$OUT/wine-day.trace" --daily 2026-01-01 --record "$WORK/wine-day.replay"
wait_for "$LIMIT" "the day's game under wine to play" traced "$OUT/wine-day.trace"
press BackSpace
wait_game || fail "the day's game under wine ended with $?"
dealt() { tr -d '\r' <"$1" | grep -o -m1 ' s[0-9]*'; tr -d '\r' <"$1" | grep -o ' r[0-9]*' | head -n 6; }
[ -n "$(dealt "$WORK/wine-day.replay")" ] &&
  [ "$(dealt "$WORK/wine-day.replay")" = "$(dealt "$ROOT/tests/web/desktop-day.replay")" ] ||
  fail "the day's game under wine was dealt $(dealt "$WORK/wine-day.replay" | paste -sd' '), on Linux $(dealt "$ROOT/tests/web/desktop-day.replay" | paste -sd' ')"

# --check under wine says what the Linux program says, of the Linux day's
# game and of the one just recorded here.
for recording in "$ROOT/tests/web/desktop-day.replay" "$WORK/wine-day.replay"; do
  (cd "$ROOT" && exec env -u DISPLAY "$LINUX" --check "$recording") >"$WORK/check-linux.out" 2>&1
  linux_status=$?
  wine_exe kururira.exe --check "$recording" >"$WORK/check-wine.out" 2>"$WORK/check-wine.err"
  wine_status=$?
  [ "$linux_status" -eq 0 ] && [ "$wine_status" -eq 0 ] &&
    [ "$(tr -d '\r' <"$WORK/check-wine.out")" = "$(cat "$WORK/check-linux.out")" ] ||
    fail "--check $recording: Linux ($linux_status) said $(cat "$WORK/check-linux.out"), wine ($wine_status) $(cat "$WORK/check-wine.out" "$WORK/check-wine.err")"
done

# The day's table through the system's own HTTP client, when the score
# service is built beside (KURURIRA_SCORES, the scores build): a day's game
# of today counted, its token kept in the settings; a past day's refused.
if [ -n "${KURURIRA_SCORES:-}" ]; then
  . "$ROOT/tests/scores/table.sh"
  table_start "$WORK" || fail "the score service did not start"
  "$KURURIRA_SCORES/tests/record_day" "$(date -u +%F)" 3 700 "$WORK/today.replay" >/dev/null
  settings=$(ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/kururira/settings | head -n1)
  printf 'table_server=%s\r\ntable_name=wine\r\n' "$TABLE_URL" >>"$settings"
  wine_exe kururira.exe --submit "$WORK/today.replay" >"$WORK/submit.out" 2>"$WORK/submit.err" ||
    { table_stop; fail "--submit under wine: $(cat "$WORK/submit.out" "$WORK/submit.err")"; }
  grep -q "^the table counted the day's game $(date -u +%F): score [0-9]*, rank 1" "$WORK/submit.out" &&
    tr -d '\r' <"$settings" | grep -q '^table_token=[0-9a-f]\{48\}$' ||
    { table_stop; fail "--submit under wine said $(cat "$WORK/submit.out"); settings $(cat "$settings")"; }
  ! wine_exe kururira.exe --submit "$WORK/wine-day.replay" >"$WORK/submit.out" 2>"$WORK/submit.err" &&
    grep -q "after its day was over" "$WORK/submit.err" ||
    { table_stop; fail "a past day's game sent under wine: $(cat "$WORK/submit.out" "$WORK/submit.err")"; }
  table_stop
else
  echo "wine: no score service built beside (KURURIRA_SCORES): --submit is not tried"
fi

echo "wine: ok"
