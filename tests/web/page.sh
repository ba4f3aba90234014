#!/bin/bash
# The web page in headless Chromium (tests/web/drive.js), with puppeteer-core
# from build-web/npm (scripts/build-web.sh installs it). Given the Linux
# build's traced program, the game recorded in the page is then replayed by
# it, under a private Xvfb, and must play as it was played in the page.
#   page.sh BUILD_DIR OUT_DIR [LINUX_TRACED] [--bench]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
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
NODE_PATH=$modules node "$here/drive.js" "$build" "$out" "$here" "$@"
[ -n "$traced" ] || exit 0

. "$here/../../scripts/private-display.sh"
recording=$(ls "$out"/downloads/*.replay | head -n1)
cd "$here/../.."  # the data, in ./dat
SDL_AUDIODRIVER=dummy timeout 60 "$traced" --replay "$recording" >"$work/linux.trace" 2>"$out/linux-replay.err" || {
  echo "web page: the Linux program refused the page's recording: $(cat "$out/linux-replay.err")" >&2; exit 1; }
grep '^cursor' "$work/linux.trace" >"$work/linux.cursor" || true
lines=$(wc -l <"$work/linux.cursor")
[ "$lines" -gt 10 ] || { echo "web page: the Linux replay of the page's game showed $lines frames" >&2; exit 1; }
# The download holds the game up to the R key; the page went on a little.
grep '^cursor' "$out/played.trace" | head -n "$lines" >"$work/page.cursor"
cmp -s "$work/page.cursor" "$work/linux.cursor" || {
  echo "web page: the Linux program replays the page's game otherwise:" >&2
  diff "$work/page.cursor" "$work/linux.cursor" | head -n 4 >&2
  exit 1
}
echo "web page: the page's recording replays on Linux as it was played ($lines frames)"
