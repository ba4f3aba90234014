#!/bin/sh
# Builds the Windows program (64-bit, mingw-w64) into build-windows/game: the
# SDL2 family first, from Debian's sources (scripts/third-party.sh), then the
# game and its tests, which run under wine.
#   build-windows.sh [CMAKE OPTION...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" windows
. "$root/scripts/lib.sh"
"$root/scripts/third-party.sh" windows
configure_build windows "$@"
