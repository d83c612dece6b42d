#!/usr/bin/env bash
# Holds the C++ lines changed since BASE to .clang-format (the code that was there before is left
# as it is). BASE: the argument, else where this branch left main, else the previous commit (on
# main itself, or where main is not known, as in a CI checkout of one branch).
# Usage: tools/check_format.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check_format: not a git checkout; nothing checked"
  exit 0
fi
base=${1:-}
if [[ -z $base ]]; then
  if git rev-parse -q --verify main >/dev/null && [[ $(git rev-parse main) != $(git rev-parse HEAD) ]]; then
    base=$(git merge-base main HEAD)
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    echo "check_format: no earlier commit to compare with; nothing checked"
    exit 0
  fi
fi
diff=$(git clang-format --binary clang-format --diff --extensions cpp,h "$base" -- . 2>&1 || true)
if [[ -n $diff && $diff != *"no modified files to format"* && $diff != *"did not modify any files"* ]]; then
  echo "$diff"
  echo "check_format: the lines above, changed since $base, differ from .clang-format;" \
       "git clang-format $base fixes them" >&2
  exit 1
fi
echo "check_format: the C++ changed since $base follows .clang-format"
