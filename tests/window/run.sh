#!/usr/bin/env bash
# The windowed game on a real X display (Xvfb with a small window manager, not SDL's offscreen driver), driven
# as a player would: the start screen shows, the window resizes and keeps the portrait canvas centred in it, a
# real pointer click starts a run, F11 toggles full screen and back, and closing the window saves the profile.
# Usage: tests/window/run.sh BUILD_DIR        (needs xvfb, openbox, xdotool, x11-apps, wmctrl, python3)
# Prints one line a check and ends with "window: N passed, N failed"; exit status 1 when a check failed.
set -uo pipefail
build=$(cd "${1:?usage: tests/window/run.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
image="python3 $here/xwd_image.py"
work=$(mktemp -d)
passed=0
failed=0
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# retry COMMAND...: runs COMMAND until it succeeds, for up to about 10 s (a loaded machine draws late).
retry() {
  local until=$((SECONDS + 10)) out
  while :; do
    out=$("$@" 2>&1) && { echo "$out"; return 0; }
    [ "$SECONDS" -ge "$until" ] && { echo "$out"; return 1; }
    sleep 0.5
  done
}
check() {  # check NAME COMMAND...: one line, counted
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "  ok    $name${out:+: $out}"
  else
    failed=$((failed + 1))
    echo "  FAIL  $name${out:+: $out}"
  fi
}
finish() {
  echo "window: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

for tool in Xvfb openbox xdotool xwd wmctrl xprop python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "window: $tool is missing (scripts/setup installs it)"
    failed=1
    finish
  fi
done

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

data="$work/data"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/quorvanta" --data-dir "$data" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

geometry() { xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}'; }
shot() { xwd -silent -id "$win" >"$work/$1.xwd"; }
waitfor() {  # waitfor EXPECTED COMMAND...: polls for up to 5 s until the command prints EXPECTED
  local want=$1 got=""
  shift
  for _ in $(seq 50); do
    got=$("$@" 2>/dev/null)
    [ "$got" = "$want" ] && { echo "$got"; return 0; }
    sleep 0.1
  done
  echo "got '$got', wanted '$want'"
  return 1
}

win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Quorvanta$' 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$win" ]; then
  failed=1
  echo "  FAIL  the game opened no window:"
  sed 's/^/        /' "$work/game.log"
  finish
fi
check "a portrait window opens" waitfor 540x960 geometry
build_font() { grep -m1 "^Font: $build/data/fonts/" "$work/game.log" || { grep "^Font" "$work/game.log"; return 1; }; }
check "the game finds its font in the build tree" build_font

started_screen() {
  shot start
  read -r w h colours < <($image info "$work/start.xwd")
  [ "$w" = 540 ] && [ "$h" = 960 ] && [ "$colours" -gt 500 ] || { echo "${w}x$h, $colours colours"; return 1; }
  read -r x0 _ x1 _ count < <($image title "$work/start.xwd")
  [ "${count:-0}" -gt 2000 ] || { echo "no title card"; return 1; }
  echo "$colours colours, title card at x $x0-$x1"
}
sleep 1  # the title card pops in; its size is measured once it has settled
check "the start screen is drawn (not blank)" retry started_screen

# Landscape: the 540 x 960 canvas scales to the height and sits in the middle, the title card with it.
letterboxed() {
  shot wide
  read -r px0 _ px1 _ < <($image title "$work/start.xwd")
  read -r x0 _ x1 _ count < <($image title "$work/wide.xwd")
  [ "${count:-0}" -gt 500 ] || { echo "no title card in the wide window"; return 1; }
  # Portrait: width w at centre c of 540. Wide: scale 600/960, canvas from x = (1000 - 337.5) / 2.
  python3 - "$px0" "$px1" "$x0" "$x1" <<'PY'
import sys
px0, px1, x0, x1 = map(float, sys.argv[1:])
scale, left = 600 / 960, (1000 - 540 * 600 / 960) / 2
want_w, got_w = (px1 - px0) * scale, x1 - x0
want_c, got_c = left + (px0 + px1) / 2 * scale, (x0 + x1) / 2
ok = abs(got_w - want_w) <= 0.08 * want_w and abs(got_c - want_c) <= 8
print(f"title card {got_w:.0f} px wide centred at x {got_c:.0f} (letterboxed: {want_w:.0f} at {want_c:.0f})")
sys.exit(0 if ok else 1)
PY
}
xdotool windowsize "$win" 1000 600
check "the window takes a landscape size" waitfor 1000x600 geometry
check "a wide window keeps the portrait canvas centred" retry letterboxed
xdotool windowsize "$win" 540 960
check "the window goes back to portrait" waitfor 540x960 geometry
sleep 0.5

# A real pointer click in the middle of the start screen (away from the menu bar) starts the run: the title
# card fades out, and the run's score reaches the save when the window closes.
xdotool mousemove --window "$win" 270 520 click 1
run_started() {
  shot run
  read -r _ _ _ _ count < <($image title "$work/run.xwd")
  [ "${count:-0}" -lt 100 ] || { echo "the title card is still up"; return 1; }
  echo "the title card is gone"
}
check "a click on the start screen starts a run" retry run_started

full_state() { xprop -id "$win" _NET_WM_STATE | grep -q FULLSCREEN && echo full || echo windowed; }
xdotool windowactivate --sync "$win" >/dev/null 2>&1
xdotool key F11
check "F11 goes full screen" waitfor 1280x1024 geometry
check "the window manager sees it full screen" waitfor full full_state
xdotool key F11
check "F11 again comes back to the window" waitfor 540x960 geometry
check "... and out of full screen" waitfor windowed full_state

# Closing saves: the save file, taken away before, is written again on the way out.
# Without taps the avatar soon falls: a game over with a score, which the game saves at once. How soon depends on
# the random track, so wait for that save (20 s at most) before taking it away.
best_saved() {
  "$build/quorvanta-save" show "$data/data.bin" 2>/dev/null |
    python3 -c 'import json,sys; sys.exit(0 if json.load(sys.stdin)["bestScore"] > 0 else 1)' 2>/dev/null
}
for _ in $(seq 40); do best_saved && break; sleep 0.5; done
rm -f "$data/data.bin"
wmctrl -i -c "$win"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  status="still running 10 s after the close"
else
  wait "$game"
  status=$?
fi
closed_and_saved() {
  [ "$status" = 0 ] || { echo "exit status: $status"; return 1; }
  [ -s "$data/data.bin" ] || { echo "no save file after the close"; return 1; }
  local best
  best=$("$build/quorvanta-save" show "$data/data.bin" | python3 -c 'import json,sys; print(json.load(sys.stdin)["bestScore"])')
  [ "${best:-0}" -gt 0 ] || { echo "best score $best in the save"; return 1; }
  echo "exit status 0, best score $best saved"
}
check "closing the window quits and saves" closed_and_saved
finish
