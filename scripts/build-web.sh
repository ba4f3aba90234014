#!/bin/sh
# Builds the web page (WebAssembly, Emscripten) into build-web/game, with its tests
# (scripts/targets/web.sh says how).
#   build-web.sh [CMAKE OPTION...]
exec "$(dirname "$0")/build.sh" web "$@"
