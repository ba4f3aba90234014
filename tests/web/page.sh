#!/bin/bash
# The web page in headless Chromium (tests/web/drive.js), with puppeteer-core
# from build-web/npm (scripts/build-web.sh installs it). Given the Linux
# build's traced program, the games recorded in the page (by keys, and by
# touch on a phone) are then replayed by it, under a private Xvfb, and must
# play as they were played in the page.
#   page.sh BUILD_DIR OUT_DIR [LINUX_TRACED] [--bench]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
modules=$here/../../build-web/npm/node_modules
[ -d "$modules/puppeteer-core" ] || { echo "page.sh: no puppeteer-core in $modules (run scripts/build-web.sh)" >&2; exit 1; }
build=$1
out=$2
shift 2
traced=""
if [ $# -gt 0 ] && [ "$1" != --bench ]; then
  traced=$1
  shift
fi
# The day's table, when the score service is built beside (KURURIRA_SCORES,
# the scores build): on loopback with a PostgreSQL of its own, answering the
# page's origin.
if [ -n "${KURURIRA_SCORES:-}" ]; then
  . "$root/tests/scores/table.sh"
  KURURIRA_PAGE_PORT=$(free_port)
  table_start "$out" --origin "http://127.0.0.1:$KURURIRA_PAGE_PORT" || exit 1
  trap table_stop EXIT
  export KURURIRA_PAGE_PORT KURURIRA_TABLE_URL=$TABLE_URL
fi
NODE_PATH=$modules node "$here/drive.js" "$build" "$out" "$here" "$@"
if [ -n "${KURURIRA_SCORES:-}" ]; then
  table_stop
  trap - EXIT
fi
[ -n "$traced" ] || exit 0

. "$root/scripts/private-display.sh"
cd "$here/../.."  # the data, in ./dat
# replays_as_played DOWNLOADS TRACE WHAT: the page's recording in DOWNLOADS,
# replayed by the Linux program, plays as the page traced it in TRACE.
replays_as_played() {
  recording=$(ls "$1"/*.replay | head -n1)
  SDL_AUDIODRIVER=dummy timeout 60 "$traced" --play-through "$recording" >"$work/linux.trace" 2>"$out/linux-replay.err" || {
    echo "web page: the Linux program refused the page's recording ($3): $(cat "$out/linux-replay.err")" >&2; exit 1; }
  grep '^cursor' "$work/linux.trace" >"$work/linux.cursor" || true
  lines=$(wc -l <"$work/linux.cursor")
  [ "$lines" -gt 10 ] || { echo "web page: the Linux replay of the page's game ($3) showed $lines frames" >&2; exit 1; }
  # The download holds the game up to the R key; the page went on a little.
  grep '^cursor' "$2" | head -n "$lines" >"$work/page.cursor"
  cmp -s "$work/page.cursor" "$work/linux.cursor" || {
    echo "web page: the Linux program replays the page's game ($3) otherwise:" >&2
    diff "$work/page.cursor" "$work/linux.cursor" | head -n 4 >&2
    exit 1
  }
  echo "web page: the page's recording ($3) replays on Linux as it was played ($lines frames)"
}
replays_as_played "$out/downloads" "$out/played.trace" "by keys"
replays_as_played "$out/touch-downloads" "$out/touch.trace" "by touch"
