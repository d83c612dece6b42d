#!/usr/bin/env bash
# Installs the build's packages, builds the app and starts it. Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target voskozarn
exec ./build/voskozarn "$@"
