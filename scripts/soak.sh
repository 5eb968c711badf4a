#!/usr/bin/env bash
# Soak test (not part of the suite): the game in a real window under Xvfb for
# SECONDS with random key input, its resident memory sampled every 30 s. Fails
# when the game ends early or its memory grows by more than 1 MB after the
# first minute; prints the series either way.
#   scripts/soak.sh GAME_DIR [SECONDS]     (default 1200, twenty minutes)
# SOAK_SAMPLE sets the sampling period in seconds.
set -euo pipefail
game_dir=$(cd "${1:?game folder}" && pwd)
duration=${2:-1200}
sample=${SOAK_SAMPLE:-30}
warm_up=60
allowed_growth_kb=1024
source "$(dirname "$0")/lib/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
fail() { echo "soak: FAIL: $*" >&2; exit 1; }
start_xvfb

(cd "$game_dir" && exec ./picoratta) 2>"$work/game.log" &
game=$!
pids+=("$game")
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --class picoratta 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || fail "the game ended at start: $(cat "$work/game.log")"
    sleep 0.05
done
[ -n "$window" ] || fail "no game window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true

resident_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$game/status"; }

# Random play: holds of the arrows, taps of C and V (never Escape).
keys=(Left Up Right Down c v)
start=$SECONDS
next_sample=$sample
series=()
baseline=""
while ((SECONDS - start < duration)); do
    kill -0 "$game" 2>/dev/null || fail "the game ended after $((SECONDS - start)) s: $(tail -n 20 "$work/game.log")"
    key=${keys[RANDOM % ${#keys[@]}]}
    xdotool keydown "$key"
    sleep "0.$((RANDOM % 9 + 1))"
    xdotool keyup "$key"
    elapsed=$((SECONDS - start))
    if ((elapsed >= next_sample)); then
        kb=$(resident_kb)
        series+=("${elapsed}s ${kb}kB")
        if [ -z "$baseline" ] && ((elapsed >= warm_up)); then baseline=$kb; fi
        next_sample=$((next_sample + sample))
    fi
done
kill -0 "$game" 2>/dev/null || fail "the game ended at the last moment"

echo "soak: resident memory every ${sample} s:"
printf '  %s\n' "${series[@]}"
[ -n "$baseline" ] || { echo "soak: too short to judge growth (under ${warm_up} s)"; exit 0; }
peak=$(printf '%s\n' "${series[@]}" | awk -v warm="$warm_up" '$1 + 0 >= warm {v = $2 + 0; if (v > m) m = v} END {print m}')
growth=$((peak - baseline))
# A leak climbs sample after sample; one step is a cache filled on first use.
step=$(printf '%s\n' "${series[@]}" | awk -v warm="$warm_up" '
    {v = $2 + 0; if ($1 + 0 > warm && v - last > big) {big = v - last; at = $1} last = v}
    END {if (at == "") printf "none"; else printf "%d kB before %s", big, at}')
echo "soak: ${growth} kB growth after the first minute (allowed ${allowed_growth_kb} kB);" \
    "largest single step ${step}"
((growth <= allowed_growth_kb)) || fail "memory grew by ${growth} kB"
echo "soak: passed"
