#!/usr/bin/env bash
# The browser stage of the tests: builds the browser version (scripts/web; its libraries are cached), plays it in
# headless Chromium (web/test/browser_test.js) and prints its frames a second and time to the first frame beside
# the desktop build's on this machine. Skips with one line only when Chromium or Node cannot be had at all.
# Usage: tests/web/run.sh [--seconds N]
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SECONDS_OF_PLAY=8
[ "${1:-}" = "--seconds" ] && SECONDS_OF_PLAY=$2
began=$(date +%s)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! command -v chromium >/dev/null; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium >/dev/null 2>&1 || true
fi
if ! command -v chromium >/dev/null || ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "web: SKIPPED: no chromium, node or npm could be installed on this machine"
  exit 0
fi

scripts/web --no-serve

# The test's one npm package, pinned by its lockfile, installed beside the build.
T=$ROOT/build-web/browser-test
mkdir -p "$T"
cp web/test/package.json web/test/package-lock.json web/test/browser_test.js "$T/"
if [ ! -d "$T/node_modules/playwright-core" ] || ! cmp -s web/test/package-lock.json "$T/node_modules/.package-lock.json.copy"; then
  (cd "$T" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error) >&2
  cp web/test/package-lock.json "$T/node_modules/.package-lock.json.copy"
fi

status=0
node "$T/browser_test.js" --www "$ROOT/build-web/www" --chromium "$(command -v chromium)" --seconds "$SECONDS_OF_PLAY" \
  --shots "$ROOT/build-web/shots" | tee "$T/result.txt" || status=1
[ "$status" = 0 ] || { echo "web: the browser test FAILED"; exit 1; }

# The desktop build's frames on the same machine: its window drawn offscreen (Mesa), the bot playing, frames
# counted by wrapping the buffer swap.
desktop="not measured (no build/quorvanta)"
if [ -x build/quorvanta ]; then
  cc -shared -fPIC -O2 -o "$T/swap_counter.so" web/test/swap_counter.c -ldl
  data=$(mktemp -d)
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LD_PRELOAD="$T/swap_counter.so" \
    timeout -s TERM "$((SECONDS_OF_PLAY + 2))" build/quorvanta --autoplay --data-dir "$data" 2>"$T/desktop.txt" >/dev/null || true
  rm -rf "$data"
  line=$(grep -o 'swap-counter: .*' "$T/desktop.txt" | tail -n1)
  [ -n "$line" ] && desktop=$(echo "$line" | awk '{printf "frames a second %s, first frame %s ms after start", $7, $5}')
fi
browser=$(grep -o 'figure: .*' "$T/result.txt" | sed 's/^figure: browser //')
echo "web figure (headless Chromium, SwiftShader WebGL 2 | desktop build, Mesa offscreen):"
echo "  browser: $browser"
echo "  desktop: $desktop"
echo "web: browser stage took $(( $(date +%s) - began )) s"
