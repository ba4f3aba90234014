#!/bin/sh
# Records the golden replays under tests/replays/ again, after a rule was
# changed on purpose: review the printed outcomes, then commit the files.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
build="$root/build-test"
cmake -S "$root" -B "$build" -DKURURIRA_TOOLS=OFF >/dev/null
cmake --build "$build" --target record_golden -j2 >/dev/null
"$build/tests/record_golden" "$root/tests/replays"
