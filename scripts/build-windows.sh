#!/bin/sh
# Builds the Windows program (64-bit, mingw-w64) into build-windows/game, with its tests
# (scripts/targets/windows.sh says how).
#   build-windows.sh [CMAKE OPTION...]
exec "$(dirname "$0")/build.sh" windows "$@"
