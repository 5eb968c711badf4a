#!/usr/bin/env bash
# Records the autopilot's routes for seeds 1 to 8 as the frame runner plays them:
# a screenshot every 100 frames and a state dump at the end of each route. Run it
# before and after a change that must not alter the game, then compare:
#   diff -r -x keys BEFORE AFTER
# With KEYS_DIR the routes are replayed from earlier key files instead of planned anew.
#   scripts/routes.sh GAME_DIR OUT [KEYS_DIR]
set -euo pipefail
game_dir=$(cd "${1:?game folder}" && pwd)
mkdir -p "${2:?output folder}/keys"
out=$(cd "$2" && pwd)
keys_dir=${3:+$(cd "$3" && pwd)}
frames=${ROUTE_FRAMES:-6000}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VO_MESSAGE_BOXES=stderr
cd "$game_dir"
for seed in 1 2 3 4 5 6 7 8; do
    keys="$out/keys/seed$seed.txt"
    if [ -n "$keys_dir" ]; then
        cp "$keys_dir/seed$seed.txt" "$keys"
    else
        # Its exit status tells how far it got; every route is recorded all the same.
        ./picoratta-autopilot --frames "$frames" --seed "$seed" --keys "$keys" >/dev/null || true
    fi
    shots=()
    for ((f = 100; f <= frames; f += 100)); do
        shots+=(--shot "$f:$out/seed$seed-$(printf %05d "$f").bmp")
    done
    ./picoratta-run --frames "$frames" --seed "$seed" --keys "$keys" \
        --dump "$out/seed$seed.dump" "${shots[@]}" >/dev/null
done
