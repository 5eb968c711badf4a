#!/usr/bin/env bash
# What the stage plays reaches a real audio device on time: SDL's disk driver
# records the device's output while the frame runner plays an autopilot route
# at the game's pace; the swing and the hit it leads to each start a sound
# where their frames fall. A run without audio leaves the device silent.
# Counting back from the end keeps the check clear of the start-up time.
set -euo pipefail
game_dir=${VO_GAME_DIR:?VO_GAME_DIR names the game folder}
export SDL_VIDEODRIVER=dummy VO_MESSAGE_BOXES=stderr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$game_dir"

# The route and its moments: the first swing whose companion knocks an enemy
# down soon after, found from the state after every frame.
seed=3
scan=1500
keys="$work/keys.txt"
SDL_AUDIODRIVER=dummy ./picoratta-autopilot --frames "$scan" --seed "$seed" --keys "$keys" \
    >/dev/null || true
mkdir -p "$work/scan"
dumps=()
for ((f = 1; f <= scan; ++f)); do dumps+=(--dump-at "$f:$work/scan/$f.json"); done
SDL_AUDIODRIVER=dummy ./picoratta-run --frames "$scan" --seed "$seed" --keys "$keys" "${dumps[@]}" \
    >/dev/null || fail "the scan run failed"
read -r swing hit < <(python3 - "$work/scan" "$scan" <<'PY'
import json, sys
folder, frames = sys.argv[1], int(sys.argv[2])
def state(f):
    d = json.load(open(f"{folder}/{f}.json"))
    down = sum(e["state"] == 99 for kind in d["enemies"].values() for e in kind)
    return d["hero"]["attacking"], down
swings, previous = [], state(1)
for f in range(2, frames + 1):
    now = state(f)
    if now[0] and not previous[0]:
        swings.append(f)
    if now[1] > previous[1] and swings and f - swings[-1] <= 90:
        print(swings[-1], f)
        break
    previous = now
PY
)
[ -n "${hit:-}" ] || fail "the route has no swing that leads to a hit within $scan frames"

# The recording: paced as the game is, with the effects and without music.
tail_frames=45
last=$((hit + tail_frames))
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" ./picoratta-run --frames "$last" \
    --seed "$seed" --keys "$keys" --audio sound --pace real >/dev/null 2>"$work/run.log" ||
    fail "the recorded run failed: $(cat "$work/run.log")"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/silent.raw" ./picoratta-run --frames 150 \
    --seed "$seed" --keys "$keys" --audio off --pace real >/dev/null 2>>"$work/run.log" ||
    fail "the silent run failed"

python3 - "$work/sound.raw" "$work/silent.raw" "$swing" "$hit" "$last" <<'PY'
import math, struct, sys
sound, silent = sys.argv[1], sys.argv[2]
swing, hit, last = (int(a) for a in sys.argv[3:6])
RATE, FPS, BIN = 44100, 75, 441  # the device's rate, the stage's frames, 10 ms
def levels(path):
    data = open(path, "rb").read()
    n = len(data) // 4
    s = struct.unpack(f"<{2 * n}h", data[: 4 * n])
    return [math.sqrt(sum(x * x for x in s[2 * i : 2 * (i + BIN)]) / (2 * BIN))
            for i in range(0, n - BIN, BIN)]
quiet, heard = 30, 300  # RMS: -61 dB and -41 dB
env = levels(sound)
# A sound starts where the level is heard and either was quiet within the
# last 100 ms or has at least doubled within the last 30 ms.
onsets = [k for k in range(10, len(env)) if env[k] > heard and
          (min(env[k - 10:k]) < heard / 3 or env[k] > 2 * max(env[k - 3:k]))]
# The file ends when the last frame has run: each moment is placed back from
# there, give or take 0.3 s (a busy machine draws the frames out, the device
# plays a buffer late), and the sound starting nearest to it is the moment's.
def check(name, frame):
    expected = len(env) - (last - frame) / FPS * 100
    near = [k for k in onsets if abs(k - expected) <= 30]
    if not near:
        sys.exit(f"FAIL: no sound starts near the {name} (frame {frame}, bin {expected:.0f}); "
                 f"onsets {onsets[-12:]}")
    k = min(near, key=lambda k: abs(k - expected))
    if min(env[k:k + 5]) < quiet:
        sys.exit(f"FAIL: the {name}'s sound stops at once")
    print(f"{name} at frame {frame}: sound from {k / 100:.2f} s (expected {expected / 100:.2f} s)")
check("swing", swing)
check("hit", hit)
if any(v > quiet for v in levels(silent)):
    sys.exit("FAIL: a run without audio made a sound")
PY
