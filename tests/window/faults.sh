#!/bin/bash
# The faults a desktop game meets, tried on the real (traced) program under
# Xvfb. Each case ends in one of two ways: the game runs on (a file that fails
# is a slot that draws or plays nothing) and Backspace ends it with 0, or it
# ends at once with a one-line message and a non-zero status. Never a crash,
# a hang or a lock left behind: after the cases that end it, the next start
# works.
. "$(dirname "$0")/lib.sh" "$1" "$2"
# Kept in the test's folder, to be read after a failure.
WORK=$(mktemp -d "$OUT/work.XXXXXX")
OTHER_PID=""
SLOT_XVFB=""
trap 'cleanup; kill $OTHER_PID $SLOT_XVFB 2>/dev/null' EXIT
start_xvfb
MAIN_DISPLAY=$DISPLAY
FILES=$(cmake -DPRINT=files -P "$ROOT/cmake/assets.cmake")

# launch CASE DIR [ENV=VALUE ...]: starts the game in DIR with a settings
# folder of its own, where its instance lock lives too (so cases may run side
# by side); sets PID_<CASE>.
launch() {
  local name=$1 dir=$2
  shift 2
  mkdir -p "$WORK/$name.run"
  (cd "$dir" && exec env XDG_CONFIG_HOME="$WORK/$name.run" "$@" "$GAME") >"$WORK/$name.out" 2>"$WORK/$name.err" &
  eval "PID_$name=$!"
}

# window_of PID: the game's window, waiting up to 60 s for it (five sanitizer
# builds starting at once on two cores are slow). When there is none, where
# the game stands goes to stderr, for whoever reads the failure.
window_of() {
  local w
  w=$(timeout 60 xdotool search --all --sync --pid "$1" --classname kururira 2>/dev/null | head -n1)
  if [ -z "$w" ] && kill -0 "$1" 2>/dev/null; then
    gdb -p "$1" -batch -ex "thread apply all bt 10" 2>/dev/null | grep -E '^(Thread|#)' >&2
  fi
  echo "$w"
}

# ends_within SECONDS PID: the status, or 124 after killing a game that hung.
ends_within() {
  local i=0
  while kill -0 "$2" 2>/dev/null; do
    i=$((i + 1))
    if [ "$i" -gt $(($1 * 20)) ]; then
      kill -KILL "$2" 2>/dev/null
      wait "$2" 2>/dev/null
      return 124
    fi
    sleep 0.05
  done
  wait "$2"
}

# quit_with_backspace PID WINDOW: Backspace, then the status. The window is
# focused first: an inactive game is held and sees no keys.
quit_with_backspace() {
  xdotool windowfocus --sync "$2" 2>/dev/null
  xdotool keydown --window "$2" BackSpace 2>/dev/null
  sleep 0.08
  # The game has ended on it: the release goes to the server alone.
  xdotool keyup --window "$2" BackSpace 2>/dev/null || xdotool keyup BackSpace 2>/dev/null
  ends_within 10 "$1"
}

one_line() {  # one_line FILE PATTERN WHAT
  grep -q -- "$2" "$1" || fail "$3: stderr lacks '$2': $(cat "$1")"
}

# still_starts CONFIGDIR: the next start with that settings folder works.
still_starts() {
  (cd "$ROOT" && exec env XDG_CONFIG_HOME="$1" "$GAME") >/dev/null 2>"$WORK/again.err" &
  local pid=$! w
  w=$(window_of $pid)
  [ -n "$w" ] || fail "no window at the next start: $(cat "$WORK/again.err")"
  quit_with_backspace $pid "$w" || fail "the next start ended with $?"
}

# ---------------------------------------------------------------------------
echo "data files: each of the 14 missing, empty, truncated, garbage, of the wrong type"
mutate() {  # mutate KIND FILE
  case $1 in
    missing) rm -f "$2" ;;
    empty) : >"$2" ;;
    truncated) head -c "$(($(stat -c %s "$2") / 2))" "$2" >"$2.part" && mv "$2.part" "$2" ;;
    garbage) head -c 3000 /dev/urandom >"$2" ;;
    wrongtype) case $2 in *.ogg) cp "$ROOT/dat/pictures/heart.png" "$2" ;; *) cp "$ROOT/dat/sounds/move01.ogg" "$2" ;; esac ;;
  esac
}
# Five cases side by side, each on an X server of its own: a game whose
# window is not focused is held, and would not decode or play anything.
SLOT_XVFB=""
for k in 1 2 3 4 5; do
  new_display 1024x768 || fail "Xvfb for slot $k did not start"
  SLOT_XVFB="$SLOT_XVFB $display_pid"
  eval "SLOT_$k=$display_name"
done
n=0
for file in ${SKIP_FILES:-$FILES}; do
  pids=""
  k=0
  for kind in missing empty truncated garbage wrongtype; do
    k=$((k + 1))
    n=$((n + 1))
    name="f$n"
    mkdir -p "$WORK/$name"
    cp -r "$ROOT/dat" "$WORK/$name/dat"
    mutate $kind "$WORK/$name/dat/$file"
    echo "$kind $file" >"$WORK/$name.what"
    eval "echo \$SLOT_$k" >"$WORK/$name.display"
    # The dummy audio driver: sounds are decoded only where a device opens.
    DISPLAY=$(cat "$WORK/$name.display") launch "$name" "$WORK/$name" SDL_AUDIODRIVER=dummy
    pids="$pids $name"
  done
  for name in $pids; do
    eval "pid=\$PID_$name"
    what=$(cat "$WORK/$name.what")
    w=$(DISPLAY=$(cat "$WORK/$name.display") window_of "$pid")
    [ -n "$w" ] || fail "$what: no window: $(cat "$WORK/$name.err")"
  done
  sleep 0.8  # the first frames: pictures decoded, sounds loaded and played
  for name in $pids; do
    eval "pid=\$PID_$name"
    what=$(cat "$WORK/$name.what")
    kill -0 "$pid" 2>/dev/null || fail "$what: the game ended: $(cat "$WORK/$name.err")"
    export DISPLAY
    DISPLAY=$(cat "$WORK/$name.display")
    quit_with_backspace "$pid" "$(window_of "$pid")" || fail "$what: Backspace ended it with $?"
    DISPLAY=$MAIN_DISPLAY
    # A truncated file may still decode in part; every other fault is named.
    case $what in truncated*) ;; *) one_line "$WORK/$name.err" "dat/${what#* }" "$what" ;; esac
    [ "$(grep -c "dat/${what#* }" "$WORK/$name.err")" -le 1 ] || fail "$what: named more than once"
    rm -rf "${WORK:?}/$name"
  done
done
kill $SLOT_XVFB 2>/dev/null
wait $SLOT_XVFB 2>/dev/null
SLOT_XVFB=""

# ---------------------------------------------------------------------------
echo "files that decode to far more than their size: a huge picture, a PNG bomb, a JPEG of 20,000 scans, 100 chained sounds"
# bomb KIND FILE: writes that kind of file over FILE.
bomb() {
  case $1 in
    huge|inflate) python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
kind, path = sys.argv[1], sys.argv[2]
def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
z = zlib.compressobj(9)
if kind == "huge":  # a real header and zero rows: a 1 MB file for 1 GB of pixels
    w = h = 16000
    rows = (z.compress(bytes(1 + w * 4)) for _ in range(256))
else:  # a 64 x 64 picture whose data inflates to 1 GB
    w = h = 64
    rows = (z.compress(bytes(1 << 20)) for _ in range(1024))
body = b"".join(rows) + z.flush()
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
    f.write(chunk(b"IDAT", body) + chunk(b"IEND", b""))
EOF
      ;;
    scans)  # a progressive 4096 x 4096 JPEG with its last scan repeated
      convert -size 4096x4096 xc:gray50 -interlace JPEG -quality 50 "$WORK/prog.jpg"
      python3 - "$WORK/prog.jpg" "$2" <<'EOF'
import sys
d = open(sys.argv[1], "rb").read()
i, e = d.rindex(b"\xff\xda"), d.rindex(b"\xff\xd9")
open(sys.argv[2], "wb").write(d[:e] + d[i:e] * 20000 + d[e:])
EOF
      ;;
    chained) for i in $(seq 100); do cat "$ROOT/dat/sounds/move01.ogg"; done >"$2.chain" && mv "$2.chain" "$2" ;;
  esac
}
while read -r kind file pattern; do
  rm -rf "$WORK/bomb" && mkdir -p "$WORK/bomb" && cp -r "$ROOT/dat" "$WORK/bomb/dat"
  bomb "$kind" "$WORK/bomb/dat/$file"
  t0=$(date +%s%N)
  launch bomb "$WORK/bomb" SDL_AUDIODRIVER=dummy
  w=$(window_of $PID_bomb)
  [ -n "$w" ] || fail "$kind: no window: $(cat "$WORK/bomb.err")"
  sleep 0.8  # the first frames: pictures decoded, sounds loaded
  rss=$(awk '/VmRSS/ {print $2}' /proc/$PID_bomb/status)
  [ "$rss" -lt 400000 ] || fail "$kind: $rss KiB resident"
  quit_with_backspace $PID_bomb "$w" || fail "$kind: ended with $?"
  [ $((($(date +%s%N) - t0) / 1000000)) -lt 8000 ] || fail "$kind: took seconds"
  grep -q -E "$pattern" "$WORK/bomb.err" || fail "$kind: stderr lacks '$pattern': $(cat "$WORK/bomb.err")"
done <<'CASES'
huge pictures/heart.png heart.png: picture of 16000 x 16000 pixels is larger than 4096 x 4096
inflate pictures/heart.png heart.png: cannot be decoded: picture data inflates to more than its size needs|libpng warning: IDAT: Too much image data
scans pictures/back2.jpg back2.jpg: JPEG of more than 100 scans
chained sounds/move01.ogg move01.ogg: chains more than 16 streams; not played
CASES
# (The sanitized build links the system's SDL2_image, whose libpng stops at
# the picture's size by itself and says so in its own words.)

# ---------------------------------------------------------------------------
echo "no audio device, no Japanese font, no font at all"
launch noaudio "$ROOT" SDL_AUDIODRIVER=no-such-driver
w=$(window_of $PID_noaudio)
sleep 0.3
quit_with_backspace $PID_noaudio "$w" || fail "no audio: ended with $?"
one_line "$WORK/noaudio.err" "no audio device: playing without sound" "no audio"

font_config() {  # font_config NAME FOLDER...
  local name=$1
  shift
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
    for d in "$@"; do echo "<dir>$d</dir>"; done
    echo "<cachedir>$WORK/fc-$name</cachedir></fontconfig>"
  } >"$WORK/$name.conf"
}
font_config latin /usr/share/fonts/truetype/dejavu
font_config nofont "$WORK/empty-fonts"
mkdir -p "$WORK/empty-fonts"
launch nofont "$ROOT" FONTCONFIG_FILE="$WORK/nofont.conf"
w=$(window_of $PID_nofont)
sleep 0.3
quit_with_backspace $PID_nofont "$w" || fail "no font: ended with $?"
one_line "$WORK/nofont.err" "no installed font shows Latin letters" "no font"

# raise_game_until_asked NAME WINDOW: "q" until the traced game asks.
raise_game_until_asked() {
  local i=0
  while ! grep -q '^ask' "$WORK/$1.out"; do
    i=$((i + 1))
    [ "$i" -gt 600 ] && fail "$1: no top-out"
    xdotool keydown --window "$2" q && sleep 0.05 && xdotool keyup --window "$2" q
    sleep 0.03
  done
  sleep 0.5  # keys in the question's first moment are not answers
}
launch latin "$ROOT" FONTCONFIG_FILE="$WORK/latin.conf"
w=$(window_of $PID_latin)
raise_game_until_asked latin "$w"
import -window "$w" "$OUT/question-latin-font.png" 2>/dev/null
xdotool key --window "$w" Escape 2>/dev/null
ends_within 5 $PID_latin || fail "Latin font: Escape ended it with $?"
grep -q '^answer no$' "$WORK/latin.out" || fail "Latin font: Escape did not answer No"
one_line "$WORK/latin.err" "no installed font shows Japanese" "Latin font"
# The buttons carry readable labels: dark text on the light buttons.
dark=$(convert "$OUT/question-latin-font.png" -crop 104x20+236+362 -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:)
[ "$dark" -gt 40 ] || fail "Latin font: the Yes button shows no label ($dark dark pixels)"

# ---------------------------------------------------------------------------
echo "no display, an unknown video driver, an 8-bit display"
(cd "$ROOT" && env -u DISPLAY XDG_RUNTIME_DIR="$WORK" timeout "$LIMIT" "$GAME") >/dev/null 2>"$WORK/nodisplay.err"
[ $? -eq 255 ] || fail "no display: status"
one_line "$WORK/nodisplay.err" "no display" "no display"
# A display that is named but gone (its server died): said so, in one line.
(cd "$ROOT" && DISPLAY=:987 XDG_RUNTIME_DIR="$WORK" timeout "$LIMIT" "$GAME") >/dev/null 2>"$WORK/gone.err"
[ $? -eq 255 ] || fail "a display that is gone: status"
one_line "$WORK/gone.err" "^kururira: cannot open the display :987$" "a display that is gone"
[ "$(wc -l <"$WORK/gone.err")" -eq 1 ] || fail "a display that is gone: $(cat "$WORK/gone.err")"
(cd "$ROOT" && SDL_VIDEODRIVER=no-such XDG_RUNTIME_DIR="$WORK" timeout "$LIMIT" "$GAME") >/dev/null 2>"$WORK/driver.err"
[ $? -eq 255 ] || fail "unknown driver: status"
one_line "$WORK/driver.err" "cannot start the display: no-such not available" "unknown driver"
[ "$(wc -l <"$WORK/driver.err")" -eq 1 ] || fail "unknown driver: more than one line: $(cat "$WORK/driver.err")"

# other_display DEPTH: a second X server; sets OTHER_PID and DISPLAY.
other_display() {
  new_display 1024x768 "$1" || fail "a second Xvfb did not start"
  OTHER_PID=$display_pid
  export DISPLAY=$display_name
}
other_display 8
launch depth8 "$ROOT"
status=0
ends_within 10 $PID_depth8 || status=$?
if [ $status -eq 0 ]; then :; elif [ $status -eq 255 ]; then
  [ "$(wc -l <"$WORK/depth8.err")" -ge 1 ] || fail "8-bit display: no message"
else
  # It may also run: then Backspace ends it.
  fail "8-bit display: status $status: $(cat "$WORK/depth8.err")"
fi
kill $OTHER_PID 2>/dev/null
wait $OTHER_PID 2>/dev/null
export DISPLAY=$MAIN_DISPLAY

# ---------------------------------------------------------------------------
echo "the display lost in play and in the question; the window destroyed or killed"
lost() {  # lost NAME HOW: HOW is xvfb-play, xvfb-question, windowclose, windowkill
  other_display 24
  launch "$1" "$ROOT"
  eval "local pid=\$PID_$1"
  local w
  w=$(window_of "$pid")
  [ -n "$w" ] || fail "$1: no window"
  sleep 0.5
  case $2 in
    xvfb-question) raise_game_until_asked "$1" "$w"; kill $OTHER_PID ;;
    xvfb-play) kill $OTHER_PID ;;
    *) xdotool "$2" "$w" ;;
  esac
  local status=0
  ends_within 2 "$pid" || status=$?
  [ $status -eq 1 ] || fail "$1: status $status after the display went away: $(cat "$WORK/$1.err")"
  grep -q -E "lost the connection to the display|the window or the display went away" "$WORK/$1.err" ||
    fail "$1: no message: $(cat "$WORK/$1.err")"
  kill $OTHER_PID 2>/dev/null
  wait $OTHER_PID 2>/dev/null
  export DISPLAY=$MAIN_DISPLAY
  still_starts "$WORK/$1.run"
}
lost lostplay xvfb-play
lost lostquestion xvfb-question
lost closed windowclose
lost killed windowkill

# ---------------------------------------------------------------------------
echo "signals at start-up, in play and in the question; a second signal while ending"
for sig in TERM INT HUP; do
  launch "start$sig" "$ROOT"
  eval "pid=\$PID_start$sig"
  sleep 0.02
  kill -$sig "$pid"
  status=0
  ends_within 2 "$pid" || status=$?
  # Before the game has set up its handlers the signal's default ends it.
  case $status in 0 | 129 | 130 | 143) ;; *) fail "SIG$sig at start-up: status $status" ;; esac
  still_starts "$WORK/start$sig.run"

  launch "play$sig" "$ROOT"
  eval "pid=\$PID_play$sig"
  w=$(window_of "$pid")
  sleep 0.4
  kill -$sig "$pid"
  ends_within 1 "$pid" || fail "SIG$sig in play: status $?"

  launch "ask$sig" "$ROOT"
  eval "pid=\$PID_ask$sig"
  w=$(window_of "$pid")
  raise_game_until_asked "ask$sig" "$w"
  kill -$sig "$pid"
  ends_within 1 "$pid" || fail "SIG$sig in the question: status $?"
  still_starts "$WORK/ask$sig.run"
done
launch twice "$ROOT"
w=$(window_of $PID_twice)
kill -TERM $PID_twice
kill -TERM $PID_twice 2>/dev/null
status=0
ends_within 1 $PID_twice || status=$?
[ $status -eq 0 ] || [ $status -eq 1 ] || fail "two SIGTERMs: status $status"

# ---------------------------------------------------------------------------
echo "one copy at a time: a second copy, and two started together 50 times"
launch first "$ROOT"
w=$(window_of $PID_first)
(cd "$ROOT" && XDG_CONFIG_HOME="$WORK/first.run" timeout "$LIMIT" "$GAME") >/dev/null 2>"$WORK/second.err"
[ $? -eq 255 ] || fail "a second copy did not end with 255"
one_line "$WORK/second.err" "already running" "second copy"
# Whatever else the environment says: the copies would share the settings.
for env in "XDG_RUNTIME_DIR=$WORK" "-u XDG_RUNTIME_DIR" "XDG_CACHE_HOME=$WORK/elsewhere"; do
  (cd "$ROOT" && eval "env $env XDG_CONFIG_HOME=\"$WORK/first.run\" timeout 10 \"$GAME\"") >/dev/null 2>"$WORK/second.err"
  [ $? -eq 255 ] || fail "a second copy with $env did not end with 255"
  one_line "$WORK/second.err" "already running" "second copy with $env"
done
quit_with_backspace $PID_first "$w" || fail "the first copy ended with $?"
mkdir -p "$WORK/race.run"
for i in $(seq 50); do
  (cd "$ROOT" && XDG_CONFIG_HOME="$WORK/race.run" exec "$GAME") >/dev/null 2>"$WORK/race.$i.a" &
  a=$!
  (cd "$ROOT" && XDG_CONFIG_HOME="$WORK/race.run" exec "$GAME") >/dev/null 2>"$WORK/race.$i.b" &
  b=$!
  # The loser ends at once with 255; the winner runs until told to stop.
  for j in $(seq 100); do
    kill -0 $a 2>/dev/null && kill -0 $b 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 $a 2>/dev/null; then winner=$a loser=$b; else winner=$b loser=$a; fi
  wait $loser
  status=$?
  [ $status -eq 255 ] || fail "race $i: the loser ended with $status: $(cat "$WORK/race.$i".*)"
  kill -0 $winner 2>/dev/null || fail "race $i: neither copy runs"
  kill -TERM $winner
  ends_within 5 $winner || fail "race $i: the winner ended with $?"
done

# ---------------------------------------------------------------------------
echo "the instance lock and the settings folder: planted files, shared and missing folders"
lock_case() {  # lock_case NAME PATTERN SETUP...
  local name=$1 pattern=$2
  shift 2
  mkdir -p "$WORK/$name.run/kururira"
  (cd "$WORK/$name.run/kururira" && eval "$@")
  (cd "$ROOT" && env -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$WORK/$name.run" timeout "$LIMIT" "$GAME") >/dev/null 2>"$WORK/$name.err"
  [ $? -eq 255 ] || fail "lock $name: status"
  one_line "$WORK/$name.err" "$pattern" "lock $name"
}
lock_case symlink "is a symbolic link; not followed" "ln -s $WORK/target kururira.lock"
[ ! -e "$WORK/target" ] || fail "the symlink was followed"
lock_case folder "is a folder" "mkdir kururira.lock"
lock_case foreign "belongs to another user" "touch kururira.lock && chown nobody kururira.lock"
lock_case shared "is not private to this user" "chmod 777 ."
lock_case stranger "is not private to this user" "chown nobody ."
# A shared settings folder with a runtime folder to fall back on: the game
# runs, and says that its settings will not be kept.
mkdir -p "$WORK/shared.rt" && chmod 700 "$WORK/shared.rt"
mkdir -p "$WORK/sharedrt.run/kururira" && chmod 777 "$WORK/sharedrt.run/kururira"
(cd "$ROOT" && exec env XDG_CONFIG_HOME="$WORK/sharedrt.run" XDG_RUNTIME_DIR="$WORK/shared.rt" "$GAME") \
  >/dev/null 2>"$WORK/sharedrt2.err" &
pid=$!
w=$(window_of $pid)
[ -n "$w" ] || fail "shared settings folder: no window: $(cat "$WORK/sharedrt2.err")"
xdotool key --window "$w" equal 2>/dev/null
sleep 0.3
quit_with_backspace $pid "$w" || fail "shared settings folder: status $?"
one_line "$WORK/sharedrt2.err" "settings will not be kept" "shared settings folder"
[ ! -e "$WORK/sharedrt.run/kururira/settings" ] || fail "settings written into a shared folder"
# A settings folder that takes no file (a read-only mount; for a player who
# is not root, mode 0500 does the same): the game plays on the settings it
# finds, says once that it keeps none, and writes nothing.
mkdir -p "$WORK/ro.run/kururira" && chmod 700 "$WORK/ro.run/kururira"
printf 'volume=50\nmuted=0\nscale=1\nfullscreen=0\n' >"$WORK/ro.run/kururira/settings"
cp "$WORK/ro.run/kururira/settings" "$WORK/ro.before"
ro="$WORK/ro.run/kururira"
if [ "$(id -u)" = 0 ]; then
  read_only=(unshare -m sh -c 'mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" && exec "$@"' "$ro")
else
  chmod 500 "$ro"
  read_only=()
fi
(cd "$ROOT" && exec "${read_only[@]}" env -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$WORK/ro.run" "$GAME") \
  >/dev/null 2>"$WORK/ro.err" &
pid=$!
w=$(window_of $pid)
[ -n "$w" ] || fail "read-only settings folder: no window: $(cat "$WORK/ro.err")"
xdotool key --window "$w" equal 2>/dev/null  # a volume change the game would keep
sleep 0.3
quit_with_backspace $pid "$w" || fail "read-only settings folder: status $?"
chmod 700 "$ro"
# One line, said at the start; the volume change is not tried and reported.
[ "$(grep -c -e settings -e "cannot keep" "$WORK/ro.err")" = 1 ] ||
  fail "read-only settings folder: not one line: $(cat "$WORK/ro.err")"
one_line "$WORK/ro.err" "settings will not be kept and a second copy of the game cannot be detected" "read-only settings folder"
cmp -s "$WORK/ro.before" "$ro/settings" || fail "read-only settings folder: the settings file changed"
[ "$(ls "$ro")" = settings ] || fail "read-only settings folder: files were left: $(ls "$ro")"
# XDG: folders that do not exist yet are made, 0700, and the game starts.
for var in XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
  (cd "$ROOT" && exec env XDG_CONFIG_HOME="$WORK/nested-$var/a/b" "$var=$WORK/nested-$var/a/b" "$GAME") \
    >/dev/null 2>"$WORK/nested.err" &
  pid=$!
  w=$(window_of $pid)
  [ -n "$w" ] || fail "missing $var: no window: $(cat "$WORK/nested.err")"
  quit_with_backspace $pid "$w" || fail "missing $var: status $?"
  [ "$(stat -c %a "$WORK/nested-$var/a/b/kururira")" = 700 ] || fail "missing $var: the settings folder is not 0700"
done
# Without XDG_CONFIG_HOME: under HOME's .config.
mkdir -p "$WORK/home"
(cd "$ROOT" && exec env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME HOME="$WORK/home" "$GAME") >/dev/null 2>&1 &
pid=$!
w=$(window_of $pid)
[ "$(stat -c %a "$WORK/home/.config/kururira")" = 700 ] || fail "the settings folder under HOME is not 0700"
quit_with_backspace $pid "$w" || fail "settings under HOME: status $?"

# ---------------------------------------------------------------------------
echo "a data folder of another user's, or one others may write to, is not used"
for how in "chown -R nobody" "chmod o+w" "chmod g+w" ; do
  rm -rf "$WORK/strange" && mkdir -p "$WORK/strange" && cp -r "$ROOT/dat" "$WORK/strange/dat"
  [ "$how" = "chmod g+w" ] && chgrp -R nogroup "$WORK/strange/dat"
  eval "$how \"$WORK/strange/dat\""
  # Beside the traced program there is no dat/: nothing else to fall back on.
  (cd "$WORK/strange" && XDG_CONFIG_HOME="$WORK/strange.cfg" timeout "$LIMIT" "$GAME") >/dev/null 2>"$WORK/strange.err"
  [ $? -eq 1 ] || fail "data folder after $how: status"
  one_line "$WORK/strange.err" "not using ./dat: ./dat belongs to another user or others may write to it" "$how"
done

echo "a file planted in the player's own data folder is not read"
for how in "chown nobody" "chmod o+w"; do
  rm -rf "$WORK/planted" && mkdir -p "$WORK/planted" && cp -r "$ROOT/dat" "$WORK/planted/dat"
  cp "$ROOT/dat/pictures/heart.png" "$WORK/planted/dat/pictures/back2.jpg"
  eval "$how \"$WORK/planted/dat/pictures/back2.jpg\""
  launch planted "$WORK/planted"
  w=$(window_of $PID_planted)
  [ -n "$w" ] || fail "a planted file after $how: no window: $(cat "$WORK/planted.err")"
  sleep 0.8  # the first frames: the pictures opened
  quit_with_backspace $PID_planted "$w" || fail "a planted file after $how: status $?"
  one_line "$WORK/planted.err" "dat/pictures/back2.jpg: not used: it belongs to another user or others may write to it" "$how"
done

# ---------------------------------------------------------------------------
echo "recordings altered until the game draws more than was recorded: refused at that frame"
for change in "long.replay 3 a-to-q" "chain.replay 200 add-q"; do
  # shellcheck disable=SC2086
  altered_recording $change >"$WORK/altered.replay"
  (cd "$ROOT" && SDL_AUDIODRIVER=dummy timeout "$LIMIT" "$GAME" --play-through "$WORK/altered.replay") \
    >/dev/null 2>"$WORK/altered.err"
  status=$?
  [ $status -eq 1 ] || fail "$change: a drifted replay ended with $status (124: it hung): $(cat "$WORK/altered.err")"
  one_line "$WORK/altered.err" "frame [0-9]*: the game drew more random numbers than recorded" "$change"
done

echo "faults: ok"
