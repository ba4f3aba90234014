#!/bin/sh
# Installs what is missing, builds a Release tree and makes the Debian
# package build-package/kururira_<version>_<arch>.deb.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
libs=$("$root/scripts/linux-libs.sh")
build="$root/build-package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKURURIRA_TESTS=OFF -DKURURIRA_BENCH=OFF \
  -DKURURIRA_TOOLS=OFF "$libs" >/dev/null
cmake --build "$build" --target kururira package_docs -j2
(cd "$build" && cpack -G DEB)
