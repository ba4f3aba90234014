#!/bin/sh
# Builds the web page (WebAssembly, Emscripten) into build-web/game: the SDL2
# family first, from Debian's sources (scripts/third-party.sh), then the game
# and its tests, which run under node and in headless Chromium (driven by
# puppeteer-core, from npm at the version tests/web/package-lock.json pins).
#   build-web.sh [CMAKE OPTION...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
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
# node runs the tests (the preset's emulator; its fetch would be taken for a
# browser's).
configure_build web "$@"
