#!/bin/sh
# Installs what is missing, builds the game and starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
libs=$("$root/scripts/linux-libs.sh")
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKURURIRA_TESTS=OFF -DKURURIRA_BENCH=OFF \
  -DKURURIRA_TOOLS=OFF "$libs" >/dev/null
cmake --build "$root/build" --target kururira -j2
# The game reads its pictures and sounds from dat/ in the working directory.
cd "$root"
exec "$root/build/kururira" "$@"
