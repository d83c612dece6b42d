#!/usr/bin/env bash
# CPU used by the idle app at its 60 frames per second, in a virtual display: starts the app under
# xvfb-run, lets it settle (with xdotool installed it taps Start and opens the catchphrases list
# first, so the soundboard with its 100 buttons is what idles), then reads its CPU time over a
# measured window. Prints one figure.
# Usage: bench/idle_cpu.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 540x960x24" sh -c '
  "$0" --data-dir "$1/data" --cache-dir "$1/cache" &
  if command -v xdotool >/dev/null; then
    sleep 2.5; xdotool mousemove 270 770 click 1; sleep 3; xdotool mousemove 130 220 click 1
  fi
  wait' "$build/voskozarn" "$data" >/dev/null 2>&1 &
runner=$!
sleep 9
pid=$(pgrep -n -f "voskozarn --data-dir $data/data" || true)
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
pkill -f "Xvfb.*540x960x24" 2>/dev/null || true
awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %.1f %% of one core over %d s (target under 5 %%)\n", (a - b) / t / s * 100, s }'
