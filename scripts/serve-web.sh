#!/bin/sh
# Serves the web page (build-package/web/, made by package-web.sh when it is
# missing) on 127.0.0.1 for local play.
#   serve-web.sh [PORT]    default 8000
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8000}
[ -f "$root/build-package/web/index.html" ] || "$root/scripts/package-web.sh"
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$root/build-package/web" "$port"
