#!/usr/bin/env bash
# Takes the demo catalogue's screenshots: each demo runs headless with a few
# scripted keys and writes its picture, converted to PNG, into
# BUILD/demo-shots/ (demos/README.md shows them from there).
#   scripts/demo_catalogue.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
game_dir="$build/game"
out="$build/demo-shots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VO_MESSAGE_BOXES=stderr

# shoot NAME FRAMES [OPTION...] with the key script on stdin: the shot is the
# last frame.
shoot() {
    local name=$1 frames=$2
    shift 2
    cat >"$work/$name.keys"
    (cd "$game_dir" && "./picoratta-demo-$name" --frames "$frames" --keys "$work/$name.keys" \
        --shot "$frames:$work/$name.bmp" "$@") >/dev/null
    convert "$work/$name.bmp" "$out/$name.png"
    echo "$out/$name.png"
}

# The effects demo on FireDrawRGB, page 33.
for ((i = 0; i < 32; i++)); do printf '%d Right down\n%d Right up\n' $((3 * i + 1)) $((3 * i + 2)); done |
    shoot effects 160
# The fade-out half way.
shoot transitions 80 </dev/null
# The smoothing renderer's message window once every glyph is shown.
printf '2 Right down\n3 Right up\n' | shoot text 300
printf '2 Right down\n3 Right up\n' | shoot shapes 60
printf '2 1 down\n3 1 up\n6 4 down\n7 4 up\n10 5 down\n11 5 up\n' | shoot sound 30
# The jingle played with repeat off, after its end notice (in real time).
printf '2 Up down\n3 Up up\n6 R down\n7 R up\n10 Return down\n11 Return up\n' |
    shoot music 180 --pace real
printf '2 V down\n3 V up\n6 Right down\n6 Up down\n6 Z down\n8 Mouse 620 420\n10 LButton double\n11 LButton up\n' |
    shoot input 40
