#!/bin/sh
# The web page's figures: what a player downloads (raw and gzipped), the
# first frame after opening the page in headless Chromium, and the frame rate
# and the page's busy time in 10 s of play. Figures, not pass/fail.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
"$root/scripts/package-web.sh"
web=$(build_dir package)/web
total=0
gz=0
# The page's files, as package-web.sh made them (the licences aside).
for f in $(cd "$web" && ls -p | grep -v /); do
  raw=$(wc -c <"$web/$f")
  packed=$(gzip -9c "$web/$f" | wc -c)
  printf '%-14s %9d bytes, %9d gzipped\n' "$f" "$raw" "$packed"
  total=$((total + raw))
  gz=$((gz + packed))
done
printf '%-14s %9d bytes, %9d gzipped\n' "all" "$total" "$gz"
# A bot's 60-minute game, for the viewer's seeks in the page.
tests=$(build_dir test)
configure test "$("$root/scripts/linux-libs.sh")" >/dev/null
cmake --build "$tests" --target record_golden -j2 >/dev/null
games=$(mktemp -d)
"$tests/tests/record_golden" --minutes 60 "$games/sixty-minutes.replay" >/dev/null
# The floors: bare SDL2 pages of the game's size (bench/bare_page.c) built
# with the same emcc and SDL2, on the browser's main loop and with ASYNCIFY.
floors=$(mktemp -d)
export NODE_PATH=/usr/share/nodejs  # emcc's helper modules are Debian's node modules
sdl=$(libraries_of web)
for floor in bare:"" bare-asyncify:"-DBARE_ASYNCIFY -sASYNCIFY"; do
  name=${floor%%:*}
  mkdir -p "$floors/$name"
  # shellcheck disable=SC2086
  emcc -O2 -sENVIRONMENT=web ${floor#*:} "$root/bench/bare_page.c" -I"$sdl/include/SDL2" "$sdl/lib/libSDL2.a" \
    -o "$floors/$name/bare.js"
  printf '%s\n' '<!doctype html><html><body style="margin:0;background:#000"><canvas id="canvas" width="720"' \
    'height="640"></canvas><script>var Module = { canvas: document.getElementById("canvas") };</script>' \
    '<script src="bare.js"></script></body></html>' >"$floors/$name/index.html"
done
KURURIRA_BENCH_FLOORS="bare SDL2 page=$floors/bare,bare SDL2 page with ASYNCIFY=$floors/bare-asyncify" \
KURURIRA_PICTURE_JS=$(build_dir web)/generated/picture.js KURURIRA_BENCH_REPLAY=$games/sixty-minutes.replay \
  "$root/tests/web/page.sh" "$web" "$(build_dir package)/web-bench" --bench
rm -rf "$games" "$floors"
