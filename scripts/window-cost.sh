#!/usr/bin/env bash
# What the game costs in a real window under Xvfb: CPU of the game and of the
# X server, the game's resident memory and threads, over a span of play.
#   scripts/window-cost.sh GAME_DIR [SECONDS] [LOAD]
# LOAD 1 keeps one core busy with another process meanwhile.
set -euo pipefail
game_dir=$(cd "${1:?game folder}" && pwd)
seconds=${2:-20}
load=${3:-0}
source "$(dirname "$0")/lib/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
start_xvfb
if [ "$load" = 1 ]; then
    (while :; do :; done) &
    pids+=($!)
fi
(cd "$game_dir" && exec ./picoratta) &
game_pid=$!
pids+=($game_pid)
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
g0=$(ticks $game_pid); x0=$(ticks $xvfb_pid); t0=$(date +%s.%N)
sleep "$seconds"
g1=$(ticks $game_pid); x1=$(ticks $xvfb_pid); t1=$(date +%s.%N)
awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
    s = t1 - t0
    printf "game CPU %.1f %%\nX server CPU %.1f %%\n", 100 * g / hz / s, 100 * x / hz / s }'
grep -E '^(VmRSS|VmHWM|Threads)' "/proc/$game_pid/status" | tr -s '\t ' ' '
