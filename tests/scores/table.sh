# A day's table for a test of the game's side (sourced): a private
# PostgreSQL on loopback and the score service built in KURURIRA_SCORES.
#   free_port                  a port nothing listens on, nor will be given
#                              to an outgoing connection
#   table_start WORK [OPTION...]  starts both, the service's options given;
#                              its log in WORK/scores.log, its address in
#                              TABLE_URL; false with a line on stderr
#   table_stop                 stops both and removes the cluster
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/pg-cluster.sh"

# Below the ports the system gives outgoing connections: the many clients
# of the tests leave those taken (in use or waiting out TIME_WAIT), and a
# service could not listen on one though nothing listens there.
free_port() {
  local port low=32768 _
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  [ "$low" -gt 11000 ] || low=32768
  for port in $(shuf -i 10000-$((low - 1)) -n 20); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  echo "no free port" >&2
  return 1
}

table_start() {
  local work=$1 port
  shift
  mkdir -p "$work"
  # Where its user (postgres, when this runs as root) may reach it whatever
  # the clone's folder lets others do.
  table_pg=$(mktemp -d /tmp/kururira-table-pg.XXXXXX)
  chmod 755 "$table_pg"
  pg_start "$table_pg/data" "$(free_port)" tcp || { echo "the table: PostgreSQL did not start" >&2; return 1; }
  port=$(free_port)
  "$KURURIRA_SCORES/kururira-scores" --checker "$KURURIRA_SCORES/kururira" --port "$port" "$@" >"$work/scores.log" 2>&1 &
  table_pid=$!
  TABLE_URL=http://127.0.0.1:$port
  for _ in $(seq 200); do
    curl -sf -o /dev/null "$TABLE_URL/v1/health" && return 0
    kill -0 "$table_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the table did not start: $(cat "$work/scores.log")" >&2
  table_stop
  return 1
}

table_stop() {
  if [ -n "${table_pid:-}" ]; then
    kill -TERM "$table_pid" 2>/dev/null || true
    wait "$table_pid" 2>/dev/null || true
  fi
  if [ -n "${table_pg:-}" ]; then
    pg_stop "$table_pg/data" || true
    rm -rf "$table_pg"
  fi
  table_pid="" table_pg=""
}
