#!/usr/bin/env bash
# Every demo runs headless through its pages with scripted keys: it exits 0
# without an error box, and each page's screenshot is not blank and differs
# from the one before. What the sound and the music demo play through SDL's
# disk audio driver is not silent.
set -euo pipefail
game_dir=${VO_GAME_DIR:?VO_GAME_DIR names the game folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Pictures that are more than one colour and unlike the page before.
check_shots() {
    python3 - "$@" <<'PY'
import collections, struct, sys
previous = None
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    pixels = data[offset:]
    counts = collections.Counter(pixels[i:i + 3] for i in range(0, len(pixels), 3))
    share = counts.most_common(1)[0][1] / (len(pixels) / 3)
    if len(counts) < 2 or share > 0.97:
        sys.exit("%s is blank: %d colours, %.0f%% one colour" % (path, len(counts), 100 * share))
    if pixels == previous:
        sys.exit("%s is the same as the page before" % path)
    previous = pixels
PY
}

# run_demo NAME FRAMES SHOT_FRAMES... with the key script on stdin; the
# demo gets $DEMO_OPTIONS too.
run_demo() {
    local name=$1 frames=$2
    shift 2
    local keys="$work/$name.keys" shots=() files=()
    cat >"$keys"
    for frame in "$@"; do
        shots+=(--shot "$frame:$work/$name-$frame.bmp")
        files+=("$work/$name-$frame.bmp")
    done
    local status=0
    # shellcheck disable=SC2086
    (cd "$game_dir" && "./picoratta-demo-$name" --frames "$frames" --keys "$keys" "${shots[@]}" \
        ${DEMO_OPTIONS:-}) \
        >"$work/$name.out" 2>"$work/$name.err" || status=$?
    [ "$status" -eq 0 ] || fail "$name exited $status: $(cat "$work/$name.err")"
    if grep -q "エラー発生" "$work/$name.err"; then fail "$name: $(cat "$work/$name.err")"; fi
    check_shots "${files[@]}" || fail "$name"
}

# Right pages on; one shot before each turn.
pages() {
    local count=$1 every=$2
    for ((p = 0; p < count - 1; p++)); do
        echo "$((p * every + every - 1)) Right down"
        echo "$((p * every + every)) Right up"
    done
}
page_shots() {
    local count=$1 every=$2
    for ((p = 0; p < count; p++)); do echo $((p * every + every - 2)); done
}

pages 49 12 | run_demo effects $((49 * 12)) $(page_shots 49 12)
# The fade page mid fade-out, a wipe half closed, the viewer scrolled.
run_demo transitions 240 60 80 130 230 <<'KEYS'
100 Right down
101 Right up
200 Right down
201 Right up
KEYS
pages 5 40 | run_demo text 200 $(page_shots 5 40)
{ pages 2 30; echo "40 Plus down"; echo "41 Plus up"; } | run_demo shapes 60 28 58
run_demo sound 60 8 18 28 38 48 <<'KEYS'
10 1 down
11 1 up
20 4 down
21 4 up
30 5 down
31 5 up
40 E down
41 E up
KEYS
# The jingle, the last piece, played with repeat off, and after its end.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/music.raw" DEMO_OPTIONS="--pace real" \
    run_demo music 200 8 18 28 38 199 <<'KEYS'
10 Up down
11 Up up
20 R down
21 R up
30 Return down
31 Return up
KEYS
run_demo input 60 8 18 28 38 48 <<'KEYS'
10 V down
11 V up
15 Right down
15 Z down
20 Mouse 500 400
30 LButton double
31 LButton up
40 C down
41 C up
KEYS

# What the sound demo plays reaches the disk driver's file.
printf '5 1 down\n6 1 up\n20 3 down\n21 3 up\n' >"$work/sound-disk.keys"
(cd "$game_dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    ./picoratta-demo-sound --frames 60 --pace real --keys "$work/sound-disk.keys") \
    >/dev/null 2>"$work/sound-disk.err" || fail "sound on disk: $(cat "$work/sound-disk.err")"
for heard in sound music; do
    python3 - "$work/$heard.raw" <<'PY' || fail "the $heard demo was silent"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read()[: (1 << 22) & ~1])
loud = sum(1 for s in samples if abs(s) > 1000)
print("%s: %d of %d samples above 1000" % (sys.argv[1], loud, len(samples)))
sys.exit(0 if loud > 1000 else 1)
PY
done
echo "every demo ran its pages"
