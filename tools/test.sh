#!/usr/bin/env bash
# Installs the build's packages, builds everything and runs the whole test suite: once in the
# normal build, once under the address and undefined-behaviour sanitizers. A throw-away PostgreSQL
# server (tools/with_postgres.sh) serves the backend's tests on PostgreSQL in both runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
./tools/with_postgres.sh ctest --test-dir build --output-on-failure -j"$jobs"

if [[ "${VZ_SKIP_SANITIZERS:-0}" != "1" ]]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=ON -DVZ_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ./tools/with_postgres.sh ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi
