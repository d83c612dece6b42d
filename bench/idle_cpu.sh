#!/usr/bin/env bash
# CPU used by the idle app at its 60 frames per second, in a virtual display: starts the app under
# xvfb-run, lets it settle, then reads its CPU time over a measured window. Prints one figure.
# Usage: bench/idle_cpu.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a "$build/voskozarn" --data-dir "$data/data" --cache-dir "$data/cache" \
  >/dev/null 2>&1 &
runner=$!
sleep 4
pid=$(pgrep -n -f "$build/voskozarn --data-dir $data/data" || true)
if [[ -z "$pid" ]]; then
  echo "the app did not start" >&2
  kill "$runner" 2>/dev/null || true
  exit 1
fi
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %.1f %% of one core over %d s (target under 5 %%)\n", (a - b) / t / s * 100, s }'
