#!/usr/bin/env bash
# Time from exec to the game's first presented frame in a real window under
# Xvfb: a launcher stamps the exec, a shim stamps every window update (the
# first is the black window shown at creation, the second the first frame).
#   scripts/startup.sh GAME_DIR [RUNS] [LOAD]
# LOAD 1 keeps one core busy with another process meanwhile. SDL_AUDIODRIVER
# is left as it is, so a machine without a sound card pays what a player's does.
set -euo pipefail
game_dir=$(cd "${1:?game folder}" && pwd)
runs=${2:-7}
load=${3:-0}
source "$(dirname "$0")/lib/xvfb.sh"

cat >"$work/launch.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%lld", t.tv_sec * 1000000000LL + t.tv_nsec);
    setenv("STARTUP_EXEC_NS", stamp, 1);
    setenv("LD_PRELOAD", getenv("STARTUP_SHIM"), 1);
    execv(argv[1], argv + 1);
    return 127;
}
C
cat >"$work/stamp.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static int updates;
static void Stamp(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    long long now = t.tv_sec * 1000000000LL + t.tv_nsec;
    long long exec = atoll(getenv("STARTUP_EXEC_NS"));
    FILE* out = fopen(getenv("STARTUP_STAMPS"), "a");
    if (out) {
        fprintf(out, "%d %.2f\n", ++updates, (now - exec) / 1e6);
        fclose(out);
    }
}
__attribute__((constructor)) static void Loaded(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    long long now = t.tv_sec * 1000000000LL + t.tv_nsec;
    FILE* out = fopen(getenv("STARTUP_STAMPS"), "a");
    if (out) {
        fprintf(out, "0 %.2f\n", (now - atoll(getenv("STARTUP_EXEC_NS"))) / 1e6);
        fclose(out);
    }
}
int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int result = real(window);
    if (updates < 2) Stamp();
    return result;
}
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int result = real(window, rects, count);
    if (updates < 2) Stamp();
    return result;
}
C
cc -O2 -o "$work/launch" "$work/launch.c"
cc -O2 -shared -fPIC -o "$work/stamp.so" "$work/stamp.c" -ldl

start_xvfb
if [ "$load" = 1 ]; then
    (while :; do :; done) &
    pids+=($!)
fi
for ((run = 1; run <= runs; run++)); do
    stamps="$work/stamps$run"
    (cd "$game_dir" && STARTUP_STAMPS="$stamps" STARTUP_SHIM="$work/stamp.so" \
        exec "$work/launch" ./picoratta 2>/dev/null) &
    game=$!
    for _ in $(seq 600); do
        [ -f "$stamps" ] && [ "$(wc -l <"$stamps")" -ge 3 ] && break
        sleep 0.05
    done
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    awk '{ t[$1] = $2 } END { printf "%s %s %s\n", t[0], t[1], t[2] }' "$stamps"
done | sort -n -k3 | awk -v load="$load" '
    { loaded[NR] = $1; shown[NR] = $2; first[NR] = $3; line[NR] = $0 }
    END {
        m = int((NR + 1) / 2)
        printf "load %s, %d runs, exec to (ms): libraries loaded | window shown | first frame\n", load, NR
        for (i = 1; i <= NR; i++) printf "  %8.2f %8.2f %8.2f\n", loaded[i], shown[i], first[i]
        printf "median first frame %.2f ms (that run: libraries %.2f, window %.2f)\n", first[m], loaded[m], shown[m]
    }'
