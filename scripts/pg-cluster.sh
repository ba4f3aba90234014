# A private PostgreSQL 15 cluster in a folder, for the score service and its
# tests (sourced). PostgreSQL will not run as root: as root the cluster is
# the postgres user's.
#   pg_start DIR PORT [tcp]  makes the cluster if need be and starts it,
#                            listening on a socket in DIR only (0700: its
#                            owner alone may connect), or also on
#                            127.0.0.1:PORT with tcp; sets DATABASE_URL
#   pg_stop DIR              stops it (fast: open sessions are ended)
pg_bin=/usr/lib/postgresql/15/bin

pg_as() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_start() {
  local dir=$1 port=$2 listen=""
  [ "${3:-}" = tcp ] && listen=127.0.0.1
  mkdir -p -m 700 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  if [ ! -f "$dir/PG_VERSION" ]; then
    pg_as "$pg_bin/initdb" -D "$dir" -U kururira -A trust -E UTF8 --no-instructions >"$dir.initdb.log" 2>&1 ||
      { cat "$dir.initdb.log" >&2; return 1; }
  fi
  pg_as "$pg_bin/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='$listen' -p $port -k $dir -c fsync=on" start >/dev/null ||
    { tail -n 20 "$dir/server.log" >&2; return 1; }
  if [ -n "$listen" ]; then
    DATABASE_URL="postgresql://kururira@127.0.0.1:$port/postgres"
  else
    DATABASE_URL="postgresql:///postgres?host=$dir&port=$port&user=kururira"
  fi
  export DATABASE_URL
}

pg_stop() {
  [ -f "$1/postmaster.pid" ] || return 0
  pg_as "$pg_bin/pg_ctl" -D "$1" -m fast -w stop >/dev/null
}
