#!/usr/bin/env bash
# SIGKILL while saving, ROUNDS times:
#
#   tests/reliability/kill_loop.sh BUILD_DIR [ROUNDS]
#
# Each round starts the saver (qv_kill_saver: the game's SaveSystem and preference store writing save after
# save into one data folder), kills it with SIGKILL after a random few milliseconds, and checks what is on disk:
# data.bin must decode (with the save tool) to exactly the record of the last save the saver reported done, or
# of the one it was finishing when killed; prefs.txt must be whole and hold the values of that save, or of the
# save before when the kill fell between the two writes. The next round goes on from the files the last one
# left. Exit 0 when every round passed. SEED repeats a run's kill times; KEEP=DIR keeps a failed round's files.
set -u

if [ $# -lt 1 ]; then
    sed -n '2,11p' "$0" >&2
    exit 2
fi
BUILD=$(cd "$1" && pwd) || exit 2
ROUNDS=${2:-200}
SAVER=$BUILD/tests/reliability/qv_kill_saver
TOOL=$BUILD/quorvanta-save
for exe in "$SAVER" "$TOOL"; do
    [ -x "$exe" ] || { echo "kill loop: no $exe (build it first)" >&2; exit 2; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qv-kill.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
DATA=$WORK/data
mkdir -p "$DATA"
SEED=${SEED:-$(date +%s)}
RANDOM=$SEED
echo "kill loop: $ROUNDS rounds, seed $SEED"

# The record save number i writes, as the save tool prints it.
expected_record() {
    local i=$1 n=$(($1 % 4)) pending=null k
    if [ "$n" -gt 0 ]; then
        pending="[$((18 + n))"
        for ((k = 1; k < n; k++)); do pending+=",$((18 + n))"; done
        pending+="]"
    fi
    printf '{"coinNo":%d,"bestScore":0,"characterUnlocked":[true%s],"characterSelected":%d,' "$i" \
        "$(printf ',false%.0s' {1..21})" $((i % 22))
    printf '"isFbGet":false,"isIgGet":false,"isFbGet2":false,"isIgGet2":false,"isFbGet3":false,"isIgGet3":false,'
    printf '"PendingUnlockNo":%d,"PendingUnlock":%s}\n' "$n" "$pending"
}

fail() {
    echo "kill loop: round $round: $*" >&2
    [ -z "${KEEP:-}" ] || { cp -r "$WORK" "$KEEP"; cat "$WORK/out" | tail -3 >&2; }
    exit 1
}

start=$(date +%s)
saves=0
prev=-1      # the save data.bin held after the last round
reported=-1  # the last save the saver reported done, in any round
pprev=-1     # the save prefs.txt held after the last round
for round in $(seq 1 "$ROUNDS"); do
    "$SAVER" "$DATA" > "$WORK/out" 2> "$WORK/err" &
    pid=$!
    sleep "0.$(printf '%03d' $((5 + RANDOM % 120)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # The saver goes on from what the last round left (prev); killed before it said so, it saved nothing.
    first=$(head -1 "$WORK/out")
    if [ -n "$first" ]; then
        [ "$first" == "start $((prev + 1))" ] || fail "the saver started at '$first', not after save $prev"
    fi
    # The last whole line is the last save reported done.
    done_n=$(grep -E '^[0-9]+$' "$WORK/out" | tail -1)
    if [ -n "$done_n" ]; then reported=$done_n; else done_n=$prev; fi
    saves=$((saves + done_n - prev))

    if [ ! -f "$DATA/data.bin" ]; then
        [ "$done_n" -lt 0 ] || fail "data.bin is gone after save $done_n"
        [ ! -f "$DATA/prefs.txt" ] || fail "prefs.txt was written before any save"
        pprev=-1
        continue
    fi
    shown=$("$TOOL" show "$DATA/data.bin" 2> "$WORK/tool.err") || fail "data.bin does not decode: $(cat "$WORK/tool.err")"
    on_disk=${shown#'{"coinNo":'}
    on_disk=${on_disk%%,*}
    if [ "$on_disk" != "$done_n" ] && [ "$on_disk" != "$((done_n + 1))" ]; then
        fail "data.bin holds save $on_disk, the last completed save is $done_n"
    fi
    [ "$shown" == "$(expected_record "$on_disk")" ] || fail "data.bin is not the record of save $on_disk: $shown"

    prefs=$DATA/prefs.txt
    present=-1  # no file: killed between the very first save and its preferences
    if [ -f "$prefs" ]; then
        [ -z "$(tail -c 1 "$prefs")" ] || fail "prefs.txt is cut off: $(cat "$prefs")"
        present=$(sed -n 's/^presentSec=//p' "$prefs")
        stamp=$(sed -n 's/^timestamp=//p' "$prefs")
        [ -n "$present" ] && [ "$stamp" == "$((-present))" ] || fail "prefs.txt is not one save's: $(cat "$prefs")"
    fi
    # Each save's preferences are written right after it: they are the save's own, the one before when the
    # kill fell between the two, or, when no preferences were written this round, the last round's.
    if { [ "$present" != "$on_disk" ] && [ "$present" != "$((on_disk - 1))" ] && [ "$present" != "$pprev" ]; } ||
       [ "$present" -lt "$pprev" ] || [ "$present" -lt "$reported" ]; then
        fail "prefs.txt holds save $present; data.bin holds $on_disk, the last round left $pprev, $reported was reported done"
    fi
    if ls "$DATA" | grep -q corrupt; then fail "a file was set aside: $(ls "$DATA")"; fi
    prev=$on_disk
    pprev=$present
done
echo "kill loop: $ROUNDS rounds passed ($saves saves completed), $(( $(date +%s) - start )) s"
