#!/usr/bin/env bash
# How evenly the frame passes start in a real window under Xvfb: the game runs
# for a span with a shim that stamps each pass's first event poll, and the
# intervals between passes are summed up against the period (13 ms).
#   scripts/pacing.sh GAME_DIR [SECONDS] [LOAD]
# LOAD: none; core (another process keeps one core busy); shared (that process
# and the game share one core).
set -euo pipefail
game_dir=$(cd "${1:?game folder}" && pwd)
seconds=${2:-30}
load=${3:-core}
source "$(dirname "$0")/lib/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A pass begins with the message loop polling SDL for events; several polls
# in a row belong to one pass, so a stamp is taken only after a quiet 2 ms.
cat >"$work/stamp.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static FILE* out;
static long long last;
int SDL_PollEvent(void* event) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    long long now = t.tv_sec * 1000000000LL + t.tv_nsec;
    if (now - last > 2000000) {
        if (!out) out = fopen(getenv("PACING_STAMPS"), "w");
        if (out) {
            fprintf(out, "%lld\n", now);
            fflush(out);
        }
    }
    last = now;
    return real(event);
}
C
cc -O2 -shared -fPIC -o "$work/stamp.so" "$work/stamp.c" -ldl

start_xvfb
pin=()
case $load in
    core | shared)
        (while :; do :; done) &
        pids+=($!)
        if [ "$load" = shared ]; then
            core=$(taskset -pc $! | awk '{print $NF}' | cut -d, -f1 | cut -d- -f1)
            taskset -pc "$core" $! >/dev/null
            pin=(taskset -c "$core")
        fi
        ;;
    none) ;;
    *) echo "LOAD is none, core or shared" >&2; exit 2 ;;
esac
(cd "$game_dir" && PACING_STAMPS="$work/stamps" LD_PRELOAD="$work/stamp.so" exec "${pin[@]}" ./picoratta) &
pids+=($!)
# The first seconds load the game and settle; then the span is counted.
sleep 3
start=$(wc -l <"$work/stamps")
sleep "$seconds"
tail -n +"$((start + 1))" "$work/stamps" | awk 'NR > 1 { printf "%.6f\n", ($1 - prev) / 1e6 } { prev = $1 }' |
    sort -n | awk -v period=13 -v load="$load" '
    { v[++n] = $1; sum += $1 }
    END {
        if (n == 0) { print "no passes"; exit 1 }
        within = 0
        for (i = 1; i <= n; i++) {
            if (v[i] >= period - 1 && v[i] <= period + 1) within++
            b = int(v[i] * 2) / 2; hist[b]++
        }
        printf "load %s: %d intervals, %.2f passes/s, mean %.3f ms\n", load, n, 1000 * n / sum, sum / n
        printf "within +-1 ms of %d ms: %.2f %%\n", period, 100 * within / n
        printf "min %.3f  p1 %.3f  median %.3f  p99 %.3f  max %.3f ms\n",
            v[1], v[int(n * 0.01) + 1], v[int(n * 0.5) + 1], v[int(n * 0.99)], v[n]
        for (b in hist) printf "  %5.1f-%5.1f ms %6d\n", b, b + 0.5, hist[b] | "sort -n"
    }'
