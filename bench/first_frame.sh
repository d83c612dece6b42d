#!/usr/bin/env bash
# Spawn to the first presented frame of the app beside the bare window peer, in each video and
# render configuration (bench/first_frame.cpp), in a virtual display so that the X11 ones run too.
# Usage: bench/first_frame.sh [build-dir] [rounds]
set -euo pipefail
build=${1:-build}
exec xvfb-run -a -s "-screen 0 1080x1920x24" "$build/bench/first_frame" "${2:-15}"
