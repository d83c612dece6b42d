#!/usr/bin/env bash
# The backend under load: starts voskozarn-backend on a free port of 127.0.0.1 with limits raised
# for the run, on SQLite and then on a throw-away PostgreSQL (tools/with_postgres.sh), and drives
# it from a second process (backend_load): score posts, then leaderboard pages, at 64 connections.
# Usage: bench/backend_load.sh [BUILD_DIR] [SECONDS]    (VZ_PG_DURABLE=1: PostgreSQL with fsync)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
seconds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/settings.toml" <<TOML
[server]
threads = 96
database_connections = 32
[limits]
write_burst = 1e9
writes_per_second = 1e9
address_burst = 1e9
address_per_second = 1e9
TOML

port_of() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

run() {  # run NAME DATABASE
  local port pid
  port=$(port_of)
  "$build/voskozarn-backend" --settings "$work/settings.toml" --listen "127.0.0.1:$port" --database "$2" \
    2>"$work/server.log" &
  pid=$!
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
  echo "== $1 (server pid $pid)"
  "$build/bench/backend_load" --port "$port" --server-pid "$pid" --connections 64 --seconds "$seconds" --players 512
  kill "$pid"
  wait "$pid" || true
}

if [[ "${3:-}" != postgres ]]; then
  run SQLite "$work/load.db"
  rm -rf "$work"
  exec "$repo/tools/with_postgres.sh" "$0" "$build" "$seconds" postgres
fi
if [[ -z "${VZ_TEST_POSTGRES_URL:-}" ]]; then
  echo "== PostgreSQL: not installed, not measured"
else
  run PostgreSQL "$VZ_TEST_POSTGRES_URL"
fi
