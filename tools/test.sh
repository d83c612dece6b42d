#!/usr/bin/env bash
# Installs the build's packages, builds everything and runs the whole test suite: in the normal
# build (warnings as errors), then the .deb packages installed into a throw-away root, the format
# of the changed lines, and under the sanitizers: the whole suite with address and
# undefined-behaviour ones, the audio and web tests with the thread sanitizer, and the save-file
# reader fuzzed for a minute. A throw-away PostgreSQL server (tools/with_postgres.sh) serves the
# backend's tests on PostgreSQL. VZ_SKIP_SANITIZERS=1 stops after the normal build's checks.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=${VZ_JOBS:-$(nproc)}  # VZ_JOBS=4 on a shared machine

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
./tools/with_postgres.sh ctest --test-dir build --output-on-failure -j"$jobs"
./tools/test_package.sh build
./tools/check_format.sh

if [[ "${VZ_SKIP_SANITIZERS:-0}" != "1" ]]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=ON -DVZ_BENCH=OFF -DVZ_WERROR=ON >/dev/null
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ./tools/with_postgres.sh ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

  # The threads: the mixer's queue and the stream decoder, the video decoder, the web client's
  # libcurl worker and the clients above it, the test servers. Only these programs are built;
  # their tests run in parallel, by ctest.
  tsan_programs=(test_platform_audio test_platform_video test_platform_net test_platform_services)
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_TSAN=ON -DVZ_BENCH=OFF -DVZ_WERROR=ON >/dev/null
  cmake --build build-tsan -j"$jobs" --target "${tsan_programs[@]}"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L "^($(IFS='|'; echo "${tsan_programs[*]}"))\$"

  # The save-file reader on arbitrary bytes for a minute, the fixtures as seeds (fuzz/README.md).
  CXX=clang++ cmake -S . -B build-fuzz -DVZ_FUZZ=ON -DVZ_TESTS=OFF -DVZ_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target nrbf_reader_fuzz
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/voskozarn-nrbf.XXXXXX")
  trap 'rm -rf "$corpus"' EXIT
  build-fuzz/fuzz/nrbf_reader_fuzz -dict=fuzz/nrbf.dict -max_len=4096 -max_total_time=60 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$corpus" tests/app/fixtures 2>build-fuzz/nrbf_reader_fuzz.log ||
    { tail -n 60 build-fuzz/nrbf_reader_fuzz.log >&2; exit 1; }
  grep -E "^stat::number_of_executed_units|^Done" build-fuzz/nrbf_reader_fuzz.log || true
fi
