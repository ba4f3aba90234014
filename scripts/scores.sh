#!/bin/sh
# The day's table on this machine, in one command: installs what is missing,
# builds the service and the headless game it checks with, starts a private
# PostgreSQL cluster in the data folder (unless DATABASE_URL names a
# database) and the service on 127.0.0.1, and prints its address. Ctrl-C
# stops both.
#   scores.sh [--port PORT] [SERVICE OPTION...]   (docs/scores.md)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib.sh"
. "$root/scripts/pg-cluster.sh"
port=8642
if [ "${1:-}" = --port ]; then
  [ $# -ge 2 ] || { echo "scores.sh: --port needs a number" >&2; exit 2; }
  port=$2
  shift 2
fi
"$root/scripts/setup.sh" scores
configure scores >/dev/null
cmake --build "$(build_dir scores)" --target kururira-scores kururira -j2 >/dev/null
build=$(build_dir scores)

# The player's data folder; as root (whose home PostgreSQL's own user may
# not enter) the system's.
data=${XDG_DATA_HOME:-$HOME/.local/share}/kururira/scores
[ "$(id -u)" -eq 0 ] && [ -z "${XDG_DATA_HOME:-}" ] && data=/var/lib/kururira/scores
own=""
if [ -z "${DATABASE_URL:-}" ]; then
  mkdir -p "$data"
  # On its socket alone, in a folder only its owner may enter.
  pg_start "$data/pg" 5432
  own=1
fi
service=""
stop() {
  trap - INT TERM EXIT
  [ -n "$service" ] && kill -TERM "$service" 2>/dev/null && wait "$service" 2>/dev/null
  [ -n "$own" ] && pg_stop "$data/pg"
  exit 0
}
trap stop INT TERM EXIT
"$build/kururira-scores" --checker "$build/kururira" --port "$port" "$@" &
service=$!
wait "$service" || true
service=""
stop
