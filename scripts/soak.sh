#!/bin/sh
# The long soak: random play on the real game code and the scripted platform
# under ASan and UBSan, invariants checked after every frame.
#   ./scripts/soak.sh [FRAMES [SEED]]     defaults: 10000000 frames, seed 1
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
. "$root/scripts/lib.sh"
build=$(build_dir asan)
configure asan
cmake --build "$build" --target soak -j2 >/dev/null
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$build/tests/soak" "${1:-10000000}" "${2:-1}"
