#!/usr/bin/env bash
# Runs clang-tidy's bugprone and performance checks (.clang-tidy says which are off, and why) over
# the files named, or every .cpp of the app and the backend (not the tests, benches or fuzz
# targets), with a build's compile_commands.json. Not part of tools/test.sh: the whole tree takes
# minutes of every core. Prints the findings; exit status 1 when there are any.
# Usage: tools/tidy.sh [BUILD_DIR] [FILE...]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[[ -f $build/compile_commands.json ]] || { echo "tidy: run cmake -S . -B $build first" >&2; exit 2; }
if [[ $# -eq 0 ]]; then
  mapfile -t files < <(git ls-files '*.cpp' | grep -vE '^(tests|bench|fuzz)/')
else
  files=("$@")
fi
# Our headers too (the outside ones are system headers, whose findings are not ours to mend).
printf '%s\n' "${files[@]}" |
  xargs -P "${VZ_JOBS:-$(nproc)}" -n 4 clang-tidy -p "$build" --quiet --use-color=false -header-filter="^$PWD/" 2>/dev/null |
  tee "$build/clang-tidy.log" | grep -E "^$PWD/.*: (warning|error):" | sort -u | tee "$build/clang-tidy.txt"
[[ ! -s $build/clang-tidy.txt ]]
