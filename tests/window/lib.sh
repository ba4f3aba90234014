# Shared by the window tests: a private X server, the game, xdotool keys.
# Usage: . lib.sh GAME_BINARY OUTPUT_DIR
set -u
GAME=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$OUT"
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
XDG_RUNTIME_DIR=$(mktemp -d)
# The player's own settings (a scale, fullscreen) stay out of the tests.
XDG_CONFIG_HOME=$(mktemp -d)
export LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
XVFB_PID=""
WM_PID=""
GAME_PID=""

fail() {
  echo "FAIL: $*" >&2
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
  rm -rf "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
}
trap cleanup EXIT

. "$ROOT/scripts/display.sh"

# start_xvfb [WIDTHxHEIGHT]
start_xvfb() {
  new_display "${1:-1024x768}" || fail "Xvfb did not start"
  XVFB_PID=$display_pid
  export DISPLAY=$display_name
}

# A window manager, for what only one can do (fullscreen, the usable area).
start_wm() {
  new_window_manager "$ROOT" "$OUT/wm.log" || fail "the window manager did not start"
  WM_PID=$wm_pid
}

# start_game [LOGFILE [OPTION...]]: runs the game from the repository root (its dat/).
start_game() {
  local log=${1:-/dev/null}
  [ $# -gt 0 ] && shift
  (cd "$ROOT" && exec "$GAME" "$@") >"$log" 2>"$OUT/stderr.log" &
  GAME_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --classname kururira 2>/dev/null | head -n1)
  [ -n "$WINDOW" ] || fail "no game window"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# A key held for 80 ms, so a frame surely samples it.
press() {
  # The key may end the game: then its release finds no window, and goes to
  # the server alone, else the next game starts with the key held.
  xdotool keydown --window "$WINDOW" "$1" && sleep 0.08 &&
    { xdotool keyup --window "$WINDOW" "$1" 2>/dev/null || xdotool keyup "$1" 2>/dev/null || true; }
  sleep 0.05
}

# wait_game SECONDS: the game's exit status, or fails when it does not end.
wait_game() {
  local i=0
  while kill -0 "$GAME_PID" 2>/dev/null; do
    i=$((i + 1))
    [ "$i" -gt $(($1 * 10)) ] && fail "the game did not end"
    sleep 0.1
  done
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  return $status
}

screenshot() {
  import -window "$WINDOW" "$OUT/$1.png" 2>/dev/null || fail "screenshot $1"
}

# The latest traced state line.
state() { grep '^cursor' "$1" | tail -n1; }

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
