#!/bin/bash
# Benchmarks under Xvfb: asset loading and frame drawing, then 10 s of the
# running game beside a bare SDL window on the same video and render driver.
# Prints a Markdown table; figures, not pass/fail.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKURURIRA_TESTS=OFF -DKURURIRA_TOOLS=OFF >/dev/null
cmake --build "$build" --target kururira_probe bare_window assets_bench -j2 >/dev/null

work=$(mktemp -d)
fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r n <"$fifo"
export DISPLAY=":$n" XDG_RUNTIME_DIR="$work" LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER

echo "### Asset loading and drawing"
echo
echo '```'
# The dummy audio driver, so that sound decoding is counted where there is
# no sound card.
(cd "$root" && SDL_AUDIODRIVER=dummy "$build/bench/assets_bench")
echo '```'
echo

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME BINARY: 10 s of frames, CPU and memory, ended with Backspace.
measure() {
  local name=$1 bin=$2 pid t0 t1 rss
  export BENCH_OUT="$work/$name.out"
  BENCH_LAUNCH_NS=$(date +%s%N) && export BENCH_LAUNCH_NS
  (cd "$root" && exec "$bin") >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --classname "^$(basename "$bin")\$" >/dev/null 2>&1
  sleep 1
  t0=$(cpu_ticks $pid)
  sleep 10
  t1=$(cpu_ticks $pid)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  local win
  win=$(xdotool search --classname "^$(basename "$bin")\$" 2>/dev/null | head -n1)
  xdotool keydown --window "$win" BackSpace 2>/dev/null || true
  sleep 0.1
  xdotool keyup --window "$win" BackSpace 2>/dev/null || true
  wait $pid || true
  read -r _ fps p99 startup frames <"$BENCH_OUT"
  cpu=$(awk -v d=$((t1 - t0)) -v t="$ticks" 'BEGIN {printf "%.1f", d / t / 10 * 100}')
  echo "| $name | $fps | $p99 | $cpu | $((rss / 1024)).$(((rss % 1024) * 10 / 1024)) | $startup |"
}

echo "### 10 s of frames under Xvfb (SDL software renderer)"
echo
echo "| program | frames/s | frame interval p99 (ms) | CPU (% of a core) | resident (MiB) | launch to first frame (ms) |"
echo "|---|---|---|---|---|---|"
measure bare "$build/bench/bare_window"
measure game "$build/bench/kururira_probe"
