#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: Debian's postgresql-15 in a folder of its own, reachable only
# through a Unix socket in that folder (no TCP at all), password authentication.
#   pg-test-cluster.sh start DIR [durable]
#                                  makes and starts the cluster: socket DIR/.s.PGSQL.5432, superuser
#                                  drivana, password in DIR/pwfile; "durable" keeps the server's syncs on,
#                                  as on a range's server (for the figures of bench/bench_server)
#   pg-test-cluster.sh stop DIR    stops it and removes DIR
# The server refuses to run as root: then the cluster belongs to `nobody`.
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
bin=/usr/lib/postgresql/15/bin

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
start)
  [ -x "$bin/initdb" ] || { echo "postgresql-15 is not installed" >&2; exit 1; }
  # A cluster left running in the folder by an interrupted run goes first: removed under it, it would
  # take the new cluster's socket with it when it notices.
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  umask 077
  printf '%s\n' "$password" >"$dir/pwfile"
  [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$dir"
  chmod 700 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U drivana --pwfile="$dir/pwfile" --auth=scram-sha-256 \
    --encoding=UTF8 --locale=C -N >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # A cluster for tests only: its files may be lost on a power cut, so it skips the syncs.
  syncs="-c fsync=off -c full_page_writes=off"
  [ "${3:-}" != durable ] || syncs=""
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' $syncs -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  [ "$(id -u)" -ne 0 ] || chmod 755 "$dir"
  # The text type that ignores case, in every database the tests make.
  PGPASSWORD=$password "$bin/psql" -h "$dir" -U drivana -d template1 -qc "CREATE EXTENSION IF NOT EXISTS citext" >/dev/null
  ;;
stop)
  if [ -d "$dir/data" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "start or stop" >&2
  exit 2
  ;;
esac
