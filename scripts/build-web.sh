#!/bin/sh
# Builds the web page (WebAssembly, Emscripten) into build-web/game: the SDL2
# family first, from Debian's sources (scripts/third-party.sh), then the game
# and its tests, which run under node and in headless Chromium (driven by
# puppeteer-core, from npm at the version tests/web/package-lock.json pins).
#   build-web.sh [CMAKE OPTION...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" web
"$root/scripts/third-party.sh" web
# emcc's helper modules are Debian's node modules.
export NODE_PATH=/usr/share/nodejs
npm=$root/build-web/npm
if ! cmp -s "$root/tests/web/package-lock.json" "$npm/package-lock.json" || [ ! -d "$npm/node_modules" ]; then
  rm -rf "$npm"
  mkdir -p "$npm"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm/"
  (cd "$npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
prefix=$root/build-web/third-party/prefix
# node runs the tests; its fetch would be taken for a browser's.
emcmake cmake -S "$root" -B "$root/build-web/game" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DKURURIRA_WERROR=ON -DKURURIRA_BENCH=OFF -DKURURIRA_TOOLS=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" "$@" >/dev/null
cmake --build "$root/build-web/game" -j2
