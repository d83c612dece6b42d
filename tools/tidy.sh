#!/usr/bin/env bash
# Runs clang-tidy's bugprone and performance checks (.clang-tidy says which are off, and why) over
# the sources of a build's compile_commands.json: every .cpp of the tree, or the files named.
# Not part of tools/test.sh: the whole tree takes several minutes of every core.
# Usage: tools/tidy.sh [BUILD_DIR] [FILE...]   (default: build, every file it compiles)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[[ -f $build/compile_commands.json ]] || { echo "tidy: run cmake -S . -B $build first" >&2; exit 2; }
# Our headers too: the outside ones are system headers, whose findings are not ours to mend.
run-clang-tidy -quiet -p "$build" -j "${VZ_JOBS:-$(nproc)}" -header-filter="^$PWD/" "$@" 2>/dev/null |
  grep -E "^$PWD/.*(warning|error):" | sort -u | tee "$build/clang-tidy.txt"
[[ ! -s $build/clang-tidy.txt ]]
