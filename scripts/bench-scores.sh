#!/bin/bash
# The score service under 50 clients: day's games of about four minutes,
# each new (so each is checked), sent to one service on a private
# PostgreSQL, both on two cores: games a second, the answer's p50 and p99,
# and the database's size per 100,000 games. Figures, not pass/fail.
#   bench-scores.sh [CLIENTS [PER]]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
clients=${1:-50} per=${2:-10}
. "$root/scripts/lib.sh"
"$root/scripts/setup.sh" scores
configure scores >/dev/null
build=$(build_dir scores)
cmake --build "$build" --target kururira-scores kururira record_day -j2 >/dev/null
export KURURIRA_SCORES=$build
. "$root/tests/scores/table.sh"
work=$(mktemp -d)
trap 'table_stop; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
games=$((clients * per))
mkdir -p "$work/good" "$work/bad"
today=$(date -u +%F)
# Played by the bot that swaps, in the five of its ways that last beyond
# five minutes, each ended by Backspace at its own frame: 3 min 20 s to
# 4 min 40 s, a different game each.
ways=(0 2 4 8 10)
for i in $(seq 1 "$games"); do echo "${ways[$((i % 5))]} $((12000 + 10 * (i % 500))) $i"; done |
  xargs -P 2 -L 1 sh -c '"$0" "$1" "$3" "$4" "$2/$5.replay" >/dev/null' "$build/tests/record_day" "$today" "$work/good"
# The service and its database on two cores, as this machine is sold; the
# clients on the others when there are more.
cores=$(nproc --all)
[ "$cores" -le 2 ] || taskset -p -c 0,1 $$ >/dev/null
table_start "$work" --per-minute 1000000 --new-names-per-hour 1000000 || exit 1
[ "$cores" -le 2 ] || taskset -p -c "2-$((cores - 1))" $$ >/dev/null
LOAD_UNIQUE=1 "$root/tests/scores/load.sh" "$work/load" "$TABLE_URL" "$clients" "$per" "$work/good" "$work/bad"
sends=$work/load/sends.log
counted=$(awk '$4 == 201' "$sends" | wc -l)
[ "$counted" = "$games" ] || echo "bench-scores: $counted of $games games counted" >&2
seconds=$(awk -v ms="$(cat "$work/load/milliseconds")" 'BEGIN { printf "%.1f", ms / 1000 }')
percentile() { awk '{ print $5 }' "$sends" | sort -n | awk -v p="$1" '{ a[NR] = $1 } END { i = int(NR * p + 0.999); printf "%.0f", a[i < 1 ? 1 : i] * 1000 }'; }
frames=$(awk '{ n += $0 } END { printf "%.0f", n / NR }' < <(for f in "$work"/good/*.replay; do grep -c '' "$f"; done))
bytes=$(du -cb "$work"/good/*.replay | tail -n1 | cut -f1)
size=$(psql -tA "$DATABASE_URL" -c "SELECT pg_total_relation_size('games') + pg_total_relation_size('players')")
echo "| clients | games | frames a game (mean) | games a second | p50 answer | p99 answer | database per 100,000 games |"
echo "|---|---|---|---|---|---|---|"
awk -v c="$clients" -v g="$games" -v f="$frames" -v s="$seconds" -v p50="$(percentile 0.5)" -v p99="$(percentile 0.99)" \
  -v size="$size" -v bytes="$bytes" 'BEGIN {
    printf "| %d | %d | %d | %.1f | %d ms | %d ms | %.1f GB (recordings %.1f GB as sent) |\n",
      c, g, f, g / s, p50, p99, size / g * 1e5 / 1e9, bytes / g * 1e5 / 1e9 }'
