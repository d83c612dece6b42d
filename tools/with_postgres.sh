#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server: a new cluster in a temporary folder, owned
# by an unprivileged user (initdb refuses root), listening on a free port of 127.0.0.1 with a
# random password. The command sees its address in VZ_TEST_POSTGRES_URL; the server and its
# folder are gone when the command ends. Without PostgreSQL installed the command runs alone.
#
# Usage: tools/with_postgres.sh COMMAND [ARGS...]
#   VZ_PG_DURABLE=1 keeps fsync and synchronous commits on (benchmarks of a real deployment);
#   by default the test server trades durability for speed.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -z $bin || ! -x $bin/initdb ]]; then
  echo "with_postgres: PostgreSQL is not installed; its tests will be skipped" >&2
  exec "$@"
fi

run_as=()
owner=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
  owner=postgres
  id "$owner" >/dev/null 2>&1 || owner=nobody
  run_as=(runuser -u "$owner" --)
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/voskozarn-pg.XXXXXX")
chmod 700 "$dir"
chown "$owner" "$dir"
cleanup() {
  "${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$password" > "$dir/password"
chown "$owner" "$dir/password"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

"${run_as[@]}" "$bin/initdb" -D "$dir/data" -U vz --pwfile="$dir/password" -A scram-sha-256 -E UTF8 \
  --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
options="-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir -c max_connections=400"
if [[ "${VZ_PG_DURABLE:-0}" != 1 ]]; then
  options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
fi
"${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "$options" -w -t 60 start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }

export VZ_TEST_POSTGRES_URL="postgresql://vz:$password@127.0.0.1:$port/postgres"
set +e
"$@"
status=$?
set -e
exit $status
