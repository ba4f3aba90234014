#!/bin/sh
# The web page in headless Chromium (tests/web/drive.js), with puppeteer-core
# from build-web/npm (scripts/build-web.sh installs it).
#   page.sh BUILD_DIR OUT_DIR [--bench]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
modules=$here/../../build-web/npm/node_modules
[ -d "$modules/puppeteer-core" ] || { echo "page.sh: no puppeteer-core in $modules (run scripts/build-web.sh)" >&2; exit 1; }
build=$1
out=$2
shift 2
NODE_PATH=$modules exec node "$here/drive.js" "$build" "$out" "$here" "$@"
