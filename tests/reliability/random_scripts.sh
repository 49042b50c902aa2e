#!/usr/bin/env bash
# Random driver scripts against the game, meant for the sanitizer build (-DQV_SANITIZE=ON):
#
#   tests/reliability/random_scripts.sh BUILD_DIR [COUNT [FIRST_SEED]]
#
# Each seed gives a script of touches, taps, clicks on real button names, scene changes, pause/resume, clock
# jumps and restarts (gen_script.py), played headless on a fresh data folder that starts from a random profile
# (written with the save tool), random preferences and sometimes random settings. A script line the driver
# refuses (a click another widget would get, a button not in the scene) is no fault: the rest of the script
# goes on in a fresh start on the same folder. A sanitizer report, a crash, a hang or a game that does not
# start is a failure, printed with its seed; rerun one with COUNT 1 and FIRST_SEED that seed. Scripts run in
# parallel (JOBS, default nproc). Exit 0 when every script passed.
set -u

if [ $# -lt 1 ]; then
    sed -n '2,12p' "$0" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd) || exit 2
COUNT=${2:-200}
FIRST=${3:-1000}
JOBS=${JOBS:-$(nproc)}
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$BUILD/quorvanta
TOOL=$BUILD/quorvanta-save
for exe in "$GAME" "$TOOL"; do
    [ -x "$exe" ] || { echo "random scripts: no $exe (build it first)" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/qv-random.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export GAME TOOL HERE WORK
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Distinct exit codes for sanitizer reports; the output is searched for them as well.
export ASAN_OPTIONS=${ASAN_OPTIONS:-exitcode=86:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:exitcode=87:print_stacktrace=1}

echo "random scripts: seeds $FIRST..$((FIRST + COUNT - 1)) against $GAME, $JOBS at a time"

run_one() {
    local seed=$1 dir=$WORK/$1
    mkdir -p "$dir/data"
    python3 "$HERE/gen_script.py" "$seed" "$dir" || { echo "FAIL $seed: the generator failed" > "$dir/result"; return; }
    if ! "$TOOL" write "$dir/data/data.bin" < "$dir/profile.json" 2> "$dir/tool.err"; then
        echo "FAIL $seed: the save tool refused the profile: $(head -1 "$dir/tool.err")" > "$dir/result"
        return
    fi
    cp "$dir/prefs.txt" "$dir/data/prefs.txt"
    [ -f "$dir/settings.json" ] && cp "$dir/settings.json" "$dir/data/settings.json"
    local script=$dir/script.txt part=0 refusals=0
    while :; do
        timeout -k 5 120 "$GAME" --headless --seed "$seed" --clock 2026-12-24T10:00:00Z --data-dir "$dir/data" \
            --script "$script" > "$dir/out.$part" 2> "$dir/err.$part"
        local rc=$?
        if grep -qE "AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:" "$dir/err.$part"; then
            echo "FAIL $seed: sanitizer report: $(grep -m1 -E "Sanitizer|runtime error:" "$dir/err.$part")" > "$dir/result"
            cp "$dir/err.$part" "$WORK/report.$seed"
            return
        fi
        case $rc in
            0) echo "ok $seed $refusals" > "$dir/result"; return ;;
            124|137) echo "FAIL $seed: hang (no end within 120 s) in part $part" > "$dir/result"; return ;;
            1) ;;
            *) echo "FAIL $seed: exit $rc in part $part: $(tail -1 "$dir/err.$part")" > "$dir/result"
               cp "$dir/err.$part" "$WORK/report.$seed"
               return ;;
        esac
        # A refused line names itself as SCRIPT:LINE: why. The rest of the script runs in a fresh start.
        local last line
        last=$(grep -E "^$script:[0-9]+: " "$dir/err.$part" | tail -1)
        if [ -z "$last" ] || [[ $last == *"did not start"* ]]; then
            echo "FAIL $seed: exit 1 in part $part: $(tail -1 "$dir/err.$part")" > "$dir/result"
            cp "$dir/err.$part" "$WORK/report.$seed"
            return
        fi
        line=${last#"$script:"}
        line=${line%%:*}
        refusals=$((refusals + 1))
        part=$((part + 1))
        tail -n +"$((line + 1))" "$script" > "$dir/script.$part.txt"
        script=$dir/script.$part.txt
    done
}
export -f run_one

start=$(date +%s)
seq "$FIRST" $((FIRST + COUNT - 1)) | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
elapsed=$(( $(date +%s) - start ))

passed=0 refused=0 failed=0
for seed in $(seq "$FIRST" $((FIRST + COUNT - 1))); do
    result=$(cat "$WORK/$seed/result" 2>/dev/null || echo "FAIL $seed: no result")
    case $result in
        ok*) passed=$((passed + 1)); refused=$((refused + ${result##* })) ;;
        *) failed=$((failed + 1)); echo "$result"
           [ -f "$WORK/report.$seed" ] && sed -n '1,40p' "$WORK/report.$seed" ;;
    esac
done
echo "random scripts: $passed passed, $failed failed, $refused refused lines skipped, ${elapsed} s"
[ "$failed" -eq 0 ]
