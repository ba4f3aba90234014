#!/bin/sh
# Records the golden replays under tests/replays/ again, after a rule was
# changed on purpose: review the printed outcomes, then commit the files.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
. "$root/scripts/lib.sh"
build=$(build_dir test)
configure test "$("$root/scripts/linux-libs.sh")"
cmake --build "$build" --target record_golden -j2 >/dev/null
"$build/tests/record_golden" "$root/tests/replays"
