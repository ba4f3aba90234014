#!/bin/bash
# The window on a 1920 x 1080 screen: scale 1 fits it (1080 is not two
# pictures high), a window resized by the player shows the picture as large
# as it fits, --scale 2 doubles every pixel, F11 and Alt+Enter toggle a
# fullscreen that fills the screen's height, with black bars beside it, the
# mouse answers the question at scale 2, and the choices are kept. Then a 640 x 480 screen, where the
# window shrinks to fit, a screen that shrinks and grows while the game runs,
# and fullscreen after changes of resolution.
. "$(dirname "$0")/lib.sh" "$1" "$2"
LOG="$OUT/scale.trace"
SETTINGS="$XDG_CONFIG_HOME/kururira/settings"

# geometry: "X Y W H" of the game's window on the screen.
geometry() {
  xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# expect_size W H: the window reaches that size.
expect_size() {
  local g end=$(($(date +%s) + LIMIT))
  until g=$(geometry) && [ "$(echo "$g" | cut -d' ' -f3-4)" = "$1 $2" ]; do
    [ "$(date +%s)" -lt "$end" ] || fail "window is $g, not $1 x $2, after $LIMIT s"
    sleep 0.1
  done
}

# setting NAME VALUE: the settings file comes to say so (a choice is kept
# once it is known to have taken effect).
says_setting() { grep -qx "$1=$2" "$SETTINGS" 2>/dev/null; }
setting() { wait_for "$LIMIT" "the settings to say $1=$2" says_setting "$1" "$2"; }

# click X Y: a left click at picture pixel (X, Y) of a scale-2 window.
click() { xdotool mousemove --window "$WINDOW" $(($1 * 2)) $(($2 * 2)) click 1; }

start_xvfb 1920x1080
start_wm

# shown_in FILE: "W H +X +Y" of what is not black in the screenshot.
shown_in() { convert "$1" -trim -format '%w %h %X %Y' info:; }

# Fitted to the screen: scale 1. Resized, the picture fills the height.
start_game /dev/null
expect_size 720 640
xdotool windowsize "$WINDOW" 1000 700
expect_size 1000 700
fitted() { screenshot resized && [ "$(shown_in "$OUT/resized.png")" = "787 700 +106 +0" ]; }
wait_for "$LIMIT" "the picture fitted to the resized window (resized.png: $(shown_in "$OUT/resized.png" 2>/dev/null))" fitted
press BackSpace
wait_game || fail "the game did not end with 0"

# Forced scale 2: used, though 1280 rows do not fit on 1080, and so not kept.
start_game "$LOG" --scale 2
expect_size 1440 1280
wait_for "$LIMIT" "the forced scale's misfit to be said" says "$OUT/stderr.log" "scale 2 is larger than this screen: used this time, not kept"
[ ! -e "$SETTINGS" ] || ! grep -qx "scale=2" "$SETTINGS" || fail "a scale that does not fit was kept"
raise_until_asked "$LOG" 1
read -r wx wy ww wh <<<"$(geometry)"
import -window root "$OUT/scale2.png" || fail "screenshot"
xdotool key --window "$WINDOW" F11
expect_size 1920 1080
setting fullscreen 1
sleep 0.5
import -window root "$OUT/fullscreen.png" || fail "screenshot"
# Fullscreen: the picture the screen's height, 1215 x 1080 in the middle,
# black beside it.
[ "$(shown_in "$OUT/fullscreen.png")" = "1215 1080 +352 +0" ] ||
  fail "fullscreen shows the picture at $(shown_in "$OUT/fullscreen.png"), not 1215 x 1080 at 352, 0"
for bar in 352x1080+0+0 353x1080+1567+0; do
  mean=$(convert "$OUT/fullscreen.png" -crop "$bar" +repage -format '%[fx:maxima]' info:)
  [ "$mean" = "0" ] || fail "the bar at $bar is not black"
done
# The scale-2 window shows every pixel doubled: the part of it on the
# screen (from an even pixel of the picture) is made of 2 x 2 blocks.
top=$((wy < 0 ? (1 - wy) / 2 * 2 : 0))
left=$((wx < 0 ? (1 - wx) / 2 * 2 : 0))
visw=$(((wx + ww > 1920 ? 1920 - wx : ww) - left))
vish=$(((wy + wh > 1080 ? 1080 - wy : wh) - top))
visw=$((visw / 2 * 2)) vish=$((vish / 2 * 2))
[ "$vish" -gt 600 ] || fail "too little of the scale-2 window on the screen: $wx $wy $ww $wh"
convert "$OUT/scale2.png" -crop "${visw}x${vish}+$((wx + left))+$((wy + top))" +repage "$OUT/scale2-window.png"
convert "$OUT/scale2-window.png" -sample 50% -sample 200% "$OUT/doubled.png"
differ=$(compare -metric AE "$OUT/scale2-window.png" "$OUT/doubled.png" null: 2>&1)
[ "$differ" = "0" ] || fail "$differ pixels of the scale-2 window are not doubled"

# Alt+Enter: back to the window, which answers the mouse at scale 2.
xdotool key --window "$WINDOW" alt+Return
expect_size 1440 1280
setting fullscreen 0
grep -q '^answer' "$LOG" && fail "Alt+Enter answered the question"
click 288 372  # Yes, in the middle of the picture's question
wait_for "$LIMIT" "a click on Yes at scale 2 to answer Yes" grep -q '^answer yes$' "$LOG"
raise_until_asked "$LOG" 2
click 432 372  # No
wait_game || fail "No ended the game with $?"
grep -q '^answer no$' "$LOG" || fail "a click on No at scale 2 did not answer No"

# Fullscreen is kept for the next start too; --scale auto fits again.
sed -i 's/^fullscreen=0$/fullscreen=1/' "$SETTINGS"
start_game /dev/null --scale auto
expect_size 1920 1080
setting scale 0
xdotool key --window "$WINDOW" F11
expect_size 720 640
press BackSpace
wait_game || fail "the game did not end with 0"

# A saved scale that does not fit this screen is not used: the window fits,
# and the game says so once.
sed -i 's/^scale=.*$/scale=2/; s/^fullscreen=.*$/fullscreen=0/' "$SETTINGS"
start_game /dev/null
expect_size 720 640
wait_for "$LIMIT" "the saved scale's misfit to be said" says "$OUT/stderr.log" "the saved scale 2 does not fit this screen"
[ "$(grep -c "the saved scale 2 does not fit this screen" "$OUT/stderr.log")" = 1 ] ||
  fail "the saved scale's misfit was said more than once"
press BackSpace
wait_game || fail "the game did not end with 0"

# No window manager: F11 cannot take effect; the game stays a window drawn
# at its real size, and fullscreen is not kept.
kill "$WM_PID" 2>/dev/null
wait "$WM_PID" 2>/dev/null
WM_PID=""
sed -i 's/^scale=.*$/scale=0/' "$SETTINGS"
start_game /dev/null
expect_size 720 640
xdotool key --window "$WINDOW" F11
wait_for "$LIMIT" "word of the fullscreen that failed" says "$OUT/stderr.log" "fullscreen did not take effect"
expect_size 720 640
setting fullscreen 0
# The picture fills the window: its top-left corner is drawn, not black.
corner_drawn() {
  screenshot bare-f11
  [ "$(convert "$OUT/bare-f11.png" -crop 100x100+20+20 +repage -format '%[fx:maxima]' info:)" != 0 ]
}
wait_for "$LIMIT" "the window after F11 without a window manager to be drawn for its size (bare-f11.png)" corner_drawn
# 40 quick presses, each of which cannot take effect, are not waited out one
# by one: the game still answers Backspace at once (it took over 15 s).
xdotool key --window "$WINDOW" --delay 20 $(printf 'F11 %.0s' $(seq 40))
started=$(date +%s)
press BackSpace
ends_with 0 "Backspace after 40 presses of F11"
[ $(($(date +%s) - started)) -le 10 ] || fail "Backspace after 40 presses of F11 took $(($(date +%s) - started)) s"

# A 640 x 480 screen: the window shrinks to fit under its title bar, the
# picture keeps its shape.
kill "$WM_PID" "$XVFB_PID" 2>/dev/null
wait "$WM_PID" "$XVFB_PID" 2>/dev/null
start_xvfb 640x480
start_wm
start_game /dev/null
read -r wx wy ww wh <<<"$(geometry)"
[ "$wh" -le 440 ] && [ "$wy" -ge 0 ] && [ $((wy + wh)) -le 480 ] || fail "the window does not fit: $wx $wy $ww $wh"
[ $((ww * 640)) -le $(((wh + 1) * 720)) ] && [ $(((ww + 1) * 640)) -ge $((wh * 720)) ] ||
  fail "the picture lost its shape: $ww x $wh"
screenshot small
press BackSpace
wait_game || fail "the game did not end with 0"

# The screen shrinks under the running game (another resolution) with no word
# from SDL, which on X11 keeps the size it found at start: the window comes
# back onto the screen, fitted to it. Xephyr, on the Xvfb, is a screen whose
# size follows its own window's. No window manager: only the game moves it.
kill "$WM_PID" "$XVFB_PID" 2>/dev/null
wait "$WM_PID" "$XVFB_PID" 2>/dev/null
WM_PID=""
start_xvfb 1920x1200
host=$DISPLAY
fifo=$(mktemp -u)
mkfifo "$fifo"
Xephyr -displayfd 3 -screen 1920x1080 -resizeable -nolisten tcp -noreset 3>"$fifo" 2>"$OUT/xephyr.log" &
XEPHYR_PID=$!
read -r n <"$fifo" || fail "Xephyr did not start"
rm -f "$fifo"
export DISPLAY=":$n"
LOG="$OUT/refit.trace"
start_game "$LOG"
expect_size 720 640
xdotool windowmove --sync "$WINDOW" 500 50  # where a player left it
# A panel (column 2, board row 4) is held while the window is refitted:
# afterwards the window's pixels mean other places, so the drag ends there
# and a move of the held pointer carries nothing. The pointer stays inside
# the shrunk screen, which the server would otherwise move it into.
wait_for "$LIMIT" "the first traced frame" traced "$LOG"
rise=$(state "$LOG" | sed 's/.* rise \([0-9]*\) .*/\1/')
xdotool mousemove --window "$WINDOW" 300 $((640 - rise - 120 + 20)) mousedown 1
on_column_2() { [ "$(state "$LOG" | cut -d' ' -f2)" = 2 ]; }
wait_for "$LIMIT" "the press to put the cursor on column 2" on_column_2
DISPLAY=$host xdotool windowsize "$(DISPLAY=$host xdotool search --name Xephyr | head -n1)" 1024 600
on_shrunk_screen() {
  read -r wx wy ww wh <<<"$(geometry)"
  [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le 1024 ] && [ $((wy + wh)) -le 600 ] && [ "$wh" -le 560 ]
}
end=$(($(date +%s) + LIMIT))
until on_shrunk_screen || [ "$(date +%s)" -ge "$end" ]; do sleep 0.1; done
[ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le 1024 ] && [ $((wy + wh)) -le 600 ] ||
  fail "the window is not on the shrunk screen: $wx $wy $ww $wh"
[ "$wh" -le 560 ] && [ $((ww * 640)) -le $(((wh + 1) * 720)) ] && [ $(((ww + 1) * 640)) -ge $((wh * 720)) ] ||
  fail "the window was not fitted to the shrunk screen: $ww x $wh"
xdotool mousemove_relative 1 0 mouseup 1
sleep 0.3
on_column_2 || fail "a panel held through the refit was carried: the cursor went to $(state "$LOG" | cut -d' ' -f2,3)"
sleep 0.3
screenshot shrunk
corner=$(convert "$OUT/shrunk.png" -crop 60x60+10+10 +repage -format '%[fx:maxima]' info:)
[ "$corner" != "0" ] || fail "the refitted window is not drawn for its new size"
# And grows back: the window returns to the scale the settings ask for.
DISPLAY=$host xdotool windowsize "$(DISPLAY=$host xdotool search --name Xephyr | head -n1)" 1920 1080
expect_size 720 640
# Fullscreen after changes of resolution, under a window manager that (here)
# misses them and still sizes fullscreen windows for the first screen: the
# whole picture is shown, centred on the screen as it is, the choice is kept,
# and a second F11 gives the same window back.
start_wm
xdotool windowfocus --sync "$WINDOW" 2>/dev/null  # an unfocused game is held
for size in "1280 1024" "800 600" "1024 768"; do
  DISPLAY=$host xdotool windowsize "$(DISPLAY=$host xdotool search --name Xephyr | head -n1)" $size
  sleep 1.5  # the game looks at the screen once a second
done
before=$(geometry)
wait_for "$LIMIT" "the game's window to have the focus for F11" focused
press F11
fullscreen() { xprop -id "$WINDOW" _NET_WM_STATE | grep -q FULLSCREEN; }
wait_for "$LIMIT" "the window manager to make the window fullscreen" fullscreen
sleep 1
import -window root "$OUT/fullscreen-resized.png" 2>/dev/null || fail "screenshot of the screen"
shown=$(convert "$OUT/fullscreen-resized.png" -trim -format '%w %h %X %Y' info:)
[ "$shown" = "864 768 +80 +0" ] || fail "fullscreen on the changed screen shows the picture at $shown"
setting fullscreen 1
press F11
back() { [ "$(geometry)" = "$before" ]; }
wait_for "$LIMIT" "F11 twice to give the window $before back (it is $(geometry))" back
setting fullscreen 0
grep -q "did not take effect" "$OUT/stderr.log" && fail "fullscreen said to fail: $(cat "$OUT/stderr.log")"
press BackSpace
wait_game || fail "the game did not end with 0"
kill "$XEPHYR_PID" 2>/dev/null
wait "$XEPHYR_PID" 2>/dev/null
echo "scale: ok"
