#!/usr/bin/env bash
# picoratta-pack round-trips a folder of pictures and a folder of sounds,
# lists them, and refuses missing and truncated packs with one line and exit 1.
set -euo pipefail
game_dir=${VO_GAME_DIR:?VO_GAME_DIR names the game folder}
pack="$game_dir/picoratta-pack"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the tool; sets status, out and err.
run() {
    status=0
    "$pack" "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

# A refusal is exit 1 and exactly one line on stderr holding the message.
expect_refusal() {
    local message=$1
    shift
    run "$@"
    [ "$status" -eq 1 ] || fail "$* gave status $status"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$* wrote more than one line: $err"
    [[ $err == "picoratta-pack: "*"$message"* ]] || fail "$* said: $err"
}

run --help
[ "$status" -eq 0 ] && [[ $out == usage:* ]] || fail "--help: $status $out"
run pictures
[ "$status" -eq 2 ] && [[ $err == usage:* ]] || fail "a bad command line: $status"

# Pictures: three of the game's own, out again with each channel's top five bits.
mkdir -p "$work/pictures"
cp "$game_dir/BMP/item.bmp" "$game_dir/BMP/kake.bmp" "$game_dir/BMP/Ya.bmp" "$work/pictures/"
run pictures build "$work/p.pak" "$work/pictures"
[ "$status" -eq 0 ] || fail "pictures build: $err"
[ "$out" = $'ITEM.BMP 96x48\nKAKE.BMP 48x16\nYA.BMP 48x12' ] || fail "pictures build listed: $out"
run pictures list "$work/p.pak"
[ "$out" = $'ITEM.BMP 96x48\nKAKE.BMP 48x16\nYA.BMP 48x12' ] || fail "pictures list: $out"
for name in item kake Ya; do
    run pictures extract "$work/p.pak" "$name.bmp" "$work/$name-out.bmp"
    [ "$status" -eq 0 ] || fail "extract $name: $err"
    python3 - "$work/pictures/$name.bmp" "$work/$name-out.bmp" <<'PY' || fail "$name did not come back"
import struct, sys

def pixels(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24, bits
    row = (width * 3 + 3) & ~3
    return width, height, [data[offset + (height - 1 - y) * row + 3 * x: offset + (height - 1 - y) * row + 3 * x + 3]
                           for y in range(height) for x in range(width)]

def packed(bgr):
    # 5 bits a channel; a colour that would turn black keeps a little blue.
    b, g, r = (c >> 3 for c in bgr)
    if bgr != b"\0\0\0" and (r, g, b) == (0, 0, 0):
        b = 1
    widen = lambda c: (c << 3) | (c >> 2)
    return bytes((widen(b), widen(g), widen(r)))

w1, h1, original = pixels(sys.argv[1])
w2, h2, extracted = pixels(sys.argv[2])
assert (w1, h1) == (w2, h2), ((w1, h1), (w2, h2))
bad = [i for i, (o, e) in enumerate(zip(original, extracted)) if packed(o) != e]
assert not bad, "%d pixels differ, the first at %d" % (len(bad), bad[0])
PY
done
expect_refusal "holds no picture named NONE.BMP" pictures extract "$work/p.pak" NONE.BMP "$work/x.bmp"

# Sounds: 16-bit mono and 8-bit stereo come back byte for byte; a file that
# is no WAVE is packed empty, with a warning.
mkdir -p "$work/sounds"
python3 - "$work/sounds" <<'PY'
import math, sys, wave
for name, channels, width, rate in (("tone.wav", 1, 2, 22050), ("pair.wav", 2, 1, 11025)):
    with wave.open(sys.argv[1] + "/" + name, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(3001):
            v = math.sin(i * 0.05)
            for _ in range(channels):
                frames += int(v * 12000).to_bytes(2, "little", signed=True) if width == 2 else bytes([int(128 + v * 90)])
        w.writeframes(bytes(frames))
open(sys.argv[1] + "/noise.wav", "wb").write(b"RIFF\x04\x00\x00\x00WAVE")
PY
run sounds build "$work/s.pak" "$work/sounds"
[ "$status" -eq 0 ] || fail "sounds build: $err"
[[ $err == *"NOISE.WAV is no playable WAVE file: packed empty"* ]] || fail "no warning: $err"
expected=$'NOISE.WAV empty\nPAIR.WAV 11025 Hz 8-bit stereo, 6002 bytes\nTONE.WAV 22050 Hz 16-bit mono, 6002 bytes'
[ "$out" = "$expected" ] || fail "sounds build listed: $out"
run sounds list "$work/s.pak"
[ "$status" -eq 0 ] && [ "$out" = "$expected" ] || fail "sounds list: $out"
for name in tone pair; do
    run sounds extract "$work/s.pak" "$name.wav" "$work/$name-out.wav"
    [ "$status" -eq 0 ] || fail "extract $name: $err"
    cmp -s "$work/sounds/$name.wav" "$work/$name-out.wav" || fail "$name.wav did not come back"
done
expect_refusal "holds noise.wav empty" sounds extract "$work/s.pak" noise.wav "$work/x.wav"

# Missing and truncated packs of both kinds.
for kind in pictures sounds; do
    pak="$work/${kind:0:1}.pak"
    expect_refusal "cannot open the pack $work/none.pak" "$kind" list "$work/none.pak"
    for cut in 1 7 $(($(stat -c %s "$pak") - 1)); do
        head -c "$cut" "$pak" >"$work/cut.pak"
        expect_refusal "is damaged: it ends inside an entry" "$kind" list "$work/cut.pak"
    done
    expect_refusal "cannot read the folder" "$kind" build "$work/x.pak" "$work/no-folder"
done
head -c $(($(stat -c %s "$work/s.pak") - 1)) "$work/s.pak" >"$work/cut.pak"
expect_refusal "is damaged: it ends inside an entry" sounds extract "$work/cut.pak" TONE.WAV "$work/x.wav"
echo "pack tool round-trips both formats"
