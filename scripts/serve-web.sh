#!/bin/sh
# Serves the web page (build-package/web/, made by package-web.sh when it is
# missing) on 127.0.0.1 for local play.
#   serve-web.sh [PORT]    default 8000
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
port=${1:-8000}
web=$(build_dir package)/web
[ -f "$web/index.html" ] || "$root/scripts/package-web.sh"
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$web" "$port"
