#!/bin/sh
# The longest frame of a long run: the real game loop, offscreen on two cores, the bot playing (and restarting
# two seconds after each game over) for 36000 frames, about 10 minutes at 60 frames a second; prints the
# loop's frame figures (goal: the longest frame after the first <= 16.7 ms).
# Usage: bench/frame/long_run.sh [build folder, default build] [frames, default 36000]
set -eu
build=${1:-build}
frames=${2:-36000}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c 0,1 "$build/quorvanta" --data-dir "$data" --autoplay \
    --quit-after-frames "$frames" --frame-stats 2>/dev/null | grep '^frames '
