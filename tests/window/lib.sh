# Shared by the window tests: a private X server, the game, xdotool keys.
# Usage: . lib.sh GAME_BINARY OUTPUT_DIR
# OUTPUT_DIR is this test's own: emptied at the start, it keeps everything the
# test writes (traces, logs, screenshots, recordings), so that tests running
# side by side share no file, and a failure can be read there afterwards.
set -u
GAME=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
case $OUT in /?*) ;; *) echo "FAIL: the test's folder must be an absolute path, not '$OUT'" >&2; exit 1 ;; esac
rm -rf "$OUT"
mkdir -p "$OUT"
# The player's own settings, data and caches (a scale, fullscreen, the window
# manager's state) stay out of the tests, and each test has its own.
export XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
XDG_RUNTIME_DIR=$(mktemp -d)
XDG_CONFIG_HOME=$(mktemp -d)
XDG_DATA_HOME=$(mktemp -d)
XDG_CACHE_HOME=$(mktemp -d)
# seen_card CONFIG_HOME: a player there has seen the how-to-play card with
# every kind of device, so the game plays at once (the card's own test starts
# without it).
seen_card() {
  mkdir -p -m 700 "$1/kururira" && printf 'help_seen=keys,pad,touch\n' >"$1/kururira/settings"
}
seen_card "$XDG_CONFIG_HOME"
export LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
XVFB_PID=""
WM_PID=""
GAME_PID=""
# How long a wait for something the test needs may take: generous, for a
# sanitized build beside other work on two busy cores. A wait ends as soon as
# what it waits for is there, so a passing test does not pay for it.
LIMIT=${KURURIRA_TEST_LIMIT:-60}

# show_log TITLE FILE: the file's last lines on stderr, when it has any.
show_log() {
  [ -s "$2" ] || return 0
  echo "  $1 ($2), its last lines:" >&2
  tail -n 25 "$2" | sed 's/^/    /' >&2
}

# fail MESSAGE: says what failed, where the test's files are, and what the
# game and the window manager printed; ends the test.
fail() {
  echo "FAIL: $*" >&2
  echo "  this test's files: $OUT" >&2
  show_log "the game's stderr" "$OUT/stderr.log"
  show_log "the window manager's log" "$OUT/wm.log"
  show_log "the X server's log" "$OUT/xvfb.log"
  exit 1
}

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  # A child that does not end on SIGTERM within five seconds is killed.
  for i in $(seq 50); do [ -z "$(jobs -pr)" ] && break; sleep 0.1; done
  kill -KILL $(jobs -pr) 2>/dev/null
  wait 2>/dev/null
  rm -rf "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
}
trap cleanup EXIT

# wait_for SECONDS WHAT COMMAND [ARG...]: runs COMMAND until it succeeds; when
# SECONDS pass first (by the wall clock: a loaded machine makes every try
# slow), fails saying WHAT was waited for.
wait_for() {
  local limit=$1 what=$2 end
  shift 2
  end=$(($(date +%s) + limit))
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || fail "waited $limit s for $what"
    sleep 0.05
  done
}

. "$ROOT/scripts/display.sh"

# start_xvfb [WIDTHxHEIGHT]
start_xvfb() {
  new_display "${1:-1024x768}" 24 "$OUT/xvfb.log" || fail "Xvfb did not start"
  XVFB_PID=$display_pid
  export DISPLAY=$display_name
}

# A window manager, for what only one can do (fullscreen, the usable area).
start_wm() {
  new_window_manager "$ROOT" "$OUT/wm.log" "$LIMIT" ||
    fail "the window manager did not set _NET_SUPPORTING_WM_CHECK on $DISPLAY within $LIMIT s$(
      kill -0 "$wm_pid" 2>/dev/null && echo " (openbox still runs)" || echo " (openbox ended)")"
  WM_PID=$wm_pid
}

# window_of PID: prints the game's window on DISPLAY once it is mapped;
# false when the game ends or LIMIT seconds pass first. (--all: by default
# xdotool takes a window that meets any one condition, another copy's too.)
window_of() {
  local end=$(($(date +%s) + LIMIT)) w
  while kill -0 "$1" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
    w=$(xdotool search --all --onlyvisible --pid "$1" --classname kururira 2>/dev/null | head -n1)
    [ -n "$w" ] && echo "$w" && return 0
    sleep 0.1
  done
  return 1
}

# start_game [LOGFILE [OPTION...]]: runs the game from the repository root (its dat/).
start_game() {
  local log=${1:-/dev/null}
  [ $# -gt 0 ] && shift
  (cd "$ROOT" && exec "$GAME" "$@") >"$log" 2>"$OUT/stderr.log" &
  GAME_PID=$!
  if ! WINDOW=$(window_of "$GAME_PID"); then
    kill -0 "$GAME_PID" 2>/dev/null && fail "no game window for '$GAME $*' within $LIMIT s"
    wait "$GAME_PID"
    local status=$? server="answers"
    xdpyinfo >/dev/null 2>&1 || server="does not answer"
    fail "'$GAME $*' ended with status $status before it showed a window (the X server on $DISPLAY $server)"
  fi
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# focused: true once the game's window has the focus, else gives it the
# focus (a window manager may move it while the screen changes) and is false:
# for wait_for, before a key that an unfocused game would drop.
focused() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ] && return 0
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  return 1
}

# A key held for 80 ms, so a frame surely samples it.
press() {
  # The key may end the game: then its release finds no window, and goes to
  # the server alone, else the next game starts with the key held.
  xdotool keydown --window "$WINDOW" "$1" && sleep 0.08 &&
    { xdotool keyup --window "$WINDOW" "$1" 2>/dev/null || xdotool keyup "$1" 2>/dev/null || true; }
  sleep 0.05
}

# wait_game [SECONDS]: the game's exit status; fails when it has not ended
# within SECONDS (LIMIT unless told).
wait_game() {
  local limit=${1:-$LIMIT} end
  end=$(($(date +%s) + limit))
  while kill -0 "$GAME_PID" 2>/dev/null; do
    [ "$(date +%s)" -lt "$end" ] || fail "the game (pid $GAME_PID) did not end within $limit s"
    sleep 0.05
  done
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  return $status
}

# ends_with STATUS WHAT: waits for the game to end; fails unless it ended with
# STATUS, saying WHAT ended it.
ends_with() {
  wait_game
  local status=$?
  [ "$status" -eq "$1" ] || fail "$2 ended the game with status $status, not $1"
}

screenshot() {
  import -window "$WINDOW" "$OUT/$1.png" 2>/dev/null || fail "screenshot $1 of window $WINDOW"
}

# The latest traced state line.
state() { grep '^cursor' "$1" | tail -n1; }
# traced LOG: the game in LOG has traced a frame.
traced() { grep -q '^cursor' "$1"; }
# says FILE TEXT: the file holds the text.
says() { grep -qF -- "$2" "$1"; }

# altered_recording FILE LINE HOW: the golden recording FILE (of
# tests/replays/) with a frame changed from line LINE on: HOW is a-to-q (its
# first typed a is made a q) or add-q (a q typed where none was).
altered_recording() {
  awk -v n="$2" -v how="$3" 'NR < n || done { print; next }
    how == "a-to-q" && / c97/ { sub(/ c97/, " c113"); done = 1 }
    how == "add-q" { $0 = ($0 == "" ? "c113" : $0 " c113"); done = 1 }
    { print }' "$ROOT/tests/replays/$1"
}

# closed_midway FILE, false_end FILE: recordings altered as on every system.
. "$ROOT/tests/fixtures/alter.sh"

# raise_until_asked LOG N: types "q" until the traced game in LOG has asked
# its N-th question, and gives the question a moment to be drawn.
raise_until_asked() {
  local i=0
  while [ "$(grep -c '^ask' "$1")" -lt "$2" ]; do
    i=$((i + 1))
    [ "$i" -gt 600 ] && fail "no top-out after $i raises: $(state "$1")"
    press q
  done
  sleep 0.5
}
