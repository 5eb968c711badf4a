#!/usr/bin/env bash
# Sound never changes the stage: the autopilot's routes, replayed silent, with
# effects and music, and with effects and music asked for but no audio device,
# end in the same state dumps and screenshots, byte for byte.
set -euo pipefail
game_dir=${VO_GAME_DIR:?VO_GAME_DIR names the game folder}
export SDL_VIDEODRIVER=dummy VO_MESSAGE_BOXES=stderr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
frames=6000
cd "$game_dir"
# Seed 2 reaches the dragon, so its music, roar and fire are heard too.
for seed in 2 3; do
    keys="$work/keys$seed.txt"
    SDL_AUDIODRIVER=dummy ./picoratta-autopilot --frames "$frames" --seed "$seed" --keys "$keys" \
        >/dev/null || true
    for run in off:dummy all:dummy all:no-such-driver; do
        audio=${run%%:*}
        out="$work/$seed-$audio-${run#*:}"
        mkdir -p "$out"
        SDL_AUDIODRIVER=${run#*:} ./picoratta-run --frames "$frames" --seed "$seed" --keys "$keys" \
            --audio "$audio" --dump "$out/end.dump" --dump-at 1500:"$out/1500.dump" \
            --shot 3000:"$out/3000.bmp" --shot "$frames:$out/end.bmp" >/dev/null ||
            fail "seed $seed, $run: the runner failed"
    done
    diff -r "$work/$seed-off-dummy" "$work/$seed-all-dummy" >/dev/null ||
        fail "seed $seed: the stage differs with sound and music on"
    diff -r "$work/$seed-off-dummy" "$work/$seed-all-no-such-driver" >/dev/null ||
        fail "seed $seed: the stage differs without an audio device"
done
echo "sound on, off and without a device: the same routes"
