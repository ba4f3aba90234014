#!/bin/sh
# Installs what is missing, builds the game and starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
"$root/scripts/setup.sh"
configure release "$("$root/scripts/linux-libs.sh")"
cmake --build "$root/build" --target kururira -j2
# The game reads its pictures and sounds from dat/ in the working directory.
cd "$root"
exec "$root/build/kururira" "$@"
