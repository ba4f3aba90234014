#!/bin/bash
# Benchmarks under Xvfb: asset loading and frame drawing, then 10 s of the
# running game beside a bare SDL window on the same video and render driver.
# Prints a Markdown table; figures, not pass/fail.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
. "$root/scripts/lib.sh"
libs=$("$root/scripts/linux-libs.sh" --required)
build=$(build_dir bench)
configure bench "$libs"
cmake --build "$build" --target kururira_probe bare_window assets_bench input_window input_latency seek_bench -j2 \
  >/dev/null

. "$root/scripts/private-display.sh"

# settings TEXT: the game's settings file for the next launches; the
# how-to-play card seen, so that the game plays at once.
settings() {
  mkdir -p "$XDG_CONFIG_HOME/kururira"
  printf '%s\n' help_seen=keys,pad,touch "$@" >"$XDG_CONFIG_HOME/kururira/settings"
}
settings

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# launch BINARY [OPTION...]: starts it, returns once its window exists; sets pid, win.
launch() {
  local bin=$1
  shift
  BENCH_LAUNCH_NS=$(date +%s%N) && export BENCH_LAUNCH_NS
  (cd "$root" && exec "$bin" "$@") >/dev/null 2>&1 &
  pid=$!
  win=$(timeout 60 xdotool search --sync --classname "^$(basename "$bin")\$" 2>/dev/null | head -n1)
  [ -n "$win" ] || { echo "bench: $(basename "$bin") showed no window" >&2; exit 1; }
}

quit() {
  xdotool keydown --window "$win" BackSpace 2>/dev/null || true
  sleep 0.1
  # A window already gone: the release goes to the server alone, else the
  # next launch starts with Backspace held.
  xdotool keyup --window "$win" BackSpace 2>/dev/null || xdotool keyup BackSpace 2>/dev/null || true
  wait $pid || true
}

# typed NAME BINARY: 10 s of frames while Left and Right are typed in turn,
# a key every 50 ms by XTest: fps and the p99 frame interval.
typed() {
  local name=$1 keys=() i typist
  shift
  export BENCH_OUT="$work/${name// /-}-typed.out"
  launch "$@"
  sleep 1
  for ((i = 0; i < 100; i++)); do keys+=(Left Right); done
  xdotool key --delay 50 "${keys[@]}" 2>/dev/null &
  typist=$!
  wait $typist || true
  quit
  read -r _ fps p99 _ <"$BENCH_OUT"
  echo "| $name | $fps | $p99 |"
}

# The frame intervals while keys are typed, five rounds, game and floor in turn.
typed_table() {
  echo "| program | frames/s | frame interval p99 (ms) |"
  echo "|---|---|---|"
  for round in 1 2 3 4 5; do
    typed "bare window (round $round)" "$build/bench/bare_window"
    typed "game (round $round)" "$build/bench/kururira_probe"
  done
}
# bench.sh typed: that table alone.
if [ "${1:-}" = typed ]; then
  typed_table
  exit 0
fi

echo "### Asset loading and drawing"
echo
echo '```'
# The dummy audio driver, so that sound decoding is counted where there is
# no sound card.
(cd "$root" && SDL_AUDIODRIVER=dummy "$build/bench/assets_bench")
echo '```'
echo

# startup BINARY [OPTION...]: median launch-to-first-frame of seven launches, in ms.
startup() {
  local runs=()
  for i in 1 2 3 4 5 6 7; do
    export BENCH_OUT="$work/startup.out"
    rm -f "$BENCH_OUT"
    launch "$@"
    sleep 1.2
    quit
    runs+=("$(awk '{print $4}' "$BENCH_OUT")")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 4p
}

# measure NAME BINARY [OPTION...]: 10 s of frames, CPU and memory, ended with Backspace.
measure() {
  local name=$1 t0 t1 rss
  shift
  export BENCH_OUT="$work/${name// /-}.out"
  launch "$@"
  sleep 1
  t0=$(cpu_ticks $pid)
  sleep 10
  t1=$(cpu_ticks $pid)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  quit
  read -r _ fps p99 _ frames <"$BENCH_OUT"
  local startup
  startup=$(startup "$@")
  cpu=$(awk -v d=$((t1 - t0)) -v t="$ticks" 'BEGIN {printf "%.1f", d / t / 10 * 100}')
  echo "| $name | $fps | $p99 | $cpu | $((rss / 1024)).$(((rss % 1024) * 10 / 1024)) | $startup |"
}

echo "### 10 s of frames under Xvfb (SDL software renderer)"
echo
echo "| program | frames/s | frame interval p99 (ms) | CPU (% of a core) | resident (MiB) | launch to first frame, median of 7 (ms) |"
echo "|---|---|---|---|---|---|"
measure bare "$build/bench/bare_window"
measure game "$build/bench/kururira_probe"
# As on a machine with sound: the mixer opens a device, and the effects are
# decoded.
SDL_AUDIODRIVER=dummy measure "game, with a sound device" "$build/bench/kururira_probe"

# latency NAME BINARY keys|drag: input-to-screen over 150 XTest presses or
# drags at random phases.
latency() {
  launch "$2"
  sleep 2  # past the first board's settling
  read -r n median p90 p99 max < <("$build/bench/input_latency" "$win" 150 "$3")
  quit
  echo "| $1 | $n | $median | $p90 | $p99 | $max |"
}

echo
echo "### 10 s of frames while Left and Right are typed, a key every 50 ms (XTest)"
echo
typed_table

echo
echo "### Key to screen under Xvfb: XTest press to changed pixels, 150 presses at random phases"
echo
echo "| program | presses measured | median (ms) | p90 (ms) | p99 (ms) | max (ms) |"
echo "|---|---|---|---|---|---|"
latency "window that redraws on each key event" "$build/bench/input_window" keys
latency game "$build/bench/kururira_probe" keys

echo
echo "### Drag to screen under Xvfb: a held drag in 4 px steps at 125 Hz, from the move that crosses half a panel"
echo "### to changed pixels, 150 drags at random phases, the floor and the game in turn"
echo
echo "| program | drags measured | median (ms) | p90 (ms) | p99 (ms) | max (ms) |"
echo "|---|---|---|---|---|---|"
for round in 1 2; do
  latency "window that swaps two blocks on the crossing (round $round)" "$build/bench/input_window" drag
  latency "game (round $round)" "$build/bench/kururira_probe" drag
done

echo
echo "### Seeking in a replay: a bot's games of 10, 30 and 60 minutes in the viewer"
echo
echo '```'
tests=$(build_dir test)
configure test "$("$root/scripts/linux-libs.sh")" >/dev/null
cmake --build "$tests" --target record_golden -j2 >/dev/null
games=$(mktemp -d)
"$tests/tests/record_golden" --minutes 10 "$games/ten.replay" >/dev/null
"$tests/tests/record_golden" --minutes 30 "$games/thirty.replay" >/dev/null
"$tests/tests/record_golden" --minutes 60 "$games/sixty.replay" >/dev/null
for run in "ten.replay" "ten.replay cold" "thirty.replay 30" "sixty.replay cold" "sixty.replay fast" "sixty.replay 30"; do
  # shellcheck disable=SC2086
  set -- $run
  (cd "$root" && SDL_AUDIODRIVER=dummy "$build/bench/seek_bench" "$games/$1" ${2:-})
done
rm -rf "$games"
echo '```'

echo
echo "### 10 s of frames on a 1920 x 1080 screen with a window manager"
echo
echo "| program | frames/s | frame interval p99 (ms) | CPU (% of a core) | resident (MiB) | launch to first frame, median of 7 (ms) |"
echo "|---|---|---|---|---|---|"
open_display 1920x1080
start_wm
measure "bare window" "$build/bench/bare_window"
settings scale=0 fullscreen=0
measure "game, scale 1" "$build/bench/kururira_probe"
settings scale=2 fullscreen=0
measure "game, scale 2" "$build/bench/kururira_probe"
settings scale=0 fullscreen=1
measure "game, fullscreen" "$build/bench/kururira_probe"
