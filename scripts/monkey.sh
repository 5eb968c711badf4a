#!/usr/bin/env bash
# Random play under the sanitizers: the frame runner's --monkey for seeds FIRST
# to FIRST + COUNT - 1, FRAMES frames each, every seed in a folder of its own.
# By seed, in turn: the shipped stage, the shipped maps from random start and
# boss screens, and a whole random stage. Fails on the first seed whose run
# breaks an invariant, trips a sanitizer or crashes, and prints how to replay it.
#   scripts/monkey.sh GAME_DIR FIRST COUNT FRAMES
# RUNNER names another runner in GAME_DIR (default: picoratta-run-sanitized).
set -euo pipefail
game_dir=$(cd "${1:?game folder}" && pwd)
first=${2:?first seed}
count=${3:?seed count}
frames=${4:?frames per seed}
runner="$game_dir/${RUNNER:-picoratta-run-sanitized}"
[ -x "$runner" ] || { echo "monkey: no $runner" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VO_MESSAGE_BOXES=stderr
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stages=("" "--monkey-stage start" "--monkey-stage whole")
played=0
for ((seed = first; seed < first + count; seed++)); do
    folder="$work/seed$seed"
    mkdir "$folder"
    cp "$game_dir"/map01_data.txt "$game_dir"/map01_zk.txt "$game_dir"/map01_teki.txt \
        "$game_dir"/stagedata.txt "$folder"
    stage=${stages[seed % 3]}
    # shellcheck disable=SC2086 # the stage option is two words or none
    status=0
    (cd "$folder" && exec "$runner" --frames "$frames" --monkey "$seed" $stage \
        --dump dump.json) >/dev/null 2>"$folder/errors.txt" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "monkey: seed $seed failed with status $status; replay it in a copy of the" \
            "stage files with:" >&2
        echo "  $runner --frames $frames --monkey $seed $stage" >&2
        grep -v '^ALSA' "$folder/errors.txt" | tail -n 40 >&2
        exit 1
    fi
    played=$((played + frames))
    rm -rf "$folder"
done
echo "monkey: seeds $first to $((first + count - 1)), $played frames, no fault"
