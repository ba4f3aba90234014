#!/bin/sh
# Installs what is missing, builds a Release tree and makes the Debian
# package build-package/kururira_<version>_<arch>.deb.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
. "$root/scripts/lib.sh"
build=$(build_dir package)
configure package "$("$root/scripts/linux-libs.sh")"
cmake --build "$build" --target kururira package_docs -j2
(cd "$build" && cpack -G DEB)
