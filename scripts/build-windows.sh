#!/bin/sh
# Builds the Windows program (64-bit, mingw-w64) into build-windows/game: the
# SDL2 family first, from Debian's sources (scripts/third-party.sh), then the
# game and its tests, which run under wine.
#   build-windows.sh [CMAKE OPTION...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" windows
"$root/scripts/third-party.sh" windows
prefix=$root/build-windows/third-party/prefix
cmake -S "$root" -B "$root/build-windows/game" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DKURURIRA_WERROR=ON -DKURURIRA_BENCH=OFF -DKURURIRA_TOOLS=OFF "$@" >/dev/null
cmake --build "$root/build-windows/game" -j2
