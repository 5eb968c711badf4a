#!/usr/bin/env bash
# The game as a player meets it, in a real window under Xvfb (no window
# manager): settings written on the first run, the old-style title, pause,
# the F12 screenshot, the picture scaled with its aspect and bars, full
# screen by F11 and Alt+Enter and back, --fullscreen, a bad settings line.
set -euo pipefail
source "$(dirname "$0")/lib/real_window.sh"
start_xvfb 1920x1200x24
settings="$XDG_CONFIG_HOME/picoratta/settings.ini"
shots="$HOME/Pictures/picoratta"

# Captures the window as a binary PPM.
capture() { import -window "$window" -depth 8 "ppm:$1"; }

# Compares pictures (PPM) in python3; the check is named by its first word.
compare() {
    python3 - "$@" <<'PY'
import sys

def read(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6" and parts[3] == b"255", path
    return int(parts[1]), int(parts[2]), parts[4]

def pixel(picture, x, y):
    w, h, p = picture
    i = (y * w + x) * 3
    return p[i], p[i + 1], p[i + 2]

check = sys.argv[1]
if check == "dimmed":  # window (paused, 1x) against the screenshot halved
    window, shot = read(sys.argv[2]), read(sys.argv[3])
    assert window[:2] == (800, 600) and shot[:2] == (800, 600), (window[:2], shot[:2])
    for y in list(range(0, 220)) + list(range(380, 600)):  # around the word PAUSE
        for x in range(800):
            want = tuple(c >> 1 for c in pixel(shot, x, y))
            got = pixel(window, x, y)
            if got != want:
                sys.exit(f"({x}, {y}): window {got}, screenshot halved {want}")
elif check == "doubled":  # every 2x2 block of the large window is one pixel
    large, small = read(sys.argv[2]), read(sys.argv[3])
    assert large[:2] == (1600, 1200), large[:2]
    for y in range(0, 1200, 3):
        for x in range(0, 1600, 3):
            if pixel(large, x, y) != pixel(small, x // 2, y // 2):
                sys.exit(f"({x}, {y}) is not ({x // 2}, {y // 2}) doubled")
elif check == "bars":  # black left and right of the picture, a picture between
    picture = read(sys.argv[2])
    left, width = int(sys.argv[3]), int(sys.argv[4])
    w, h, _ = picture
    for y in range(0, h, 7):
        for x in list(range(0, left)) + list(range(left + width, w)):
            if pixel(picture, x, y) != (0, 0, 0):
                sys.exit(f"bar pixel ({x}, {y}) is {pixel(picture, x, y)}")
    lit = sum(1 for y in range(0, h, 9) for x in range(left, left + width, 9)
              if sum(pixel(picture, x, y)) > 60)
    if lit < (h // 9) * (width // 9) // 2:
        sys.exit(f"the picture between the bars is mostly dark ({lit} lit)")
PY
}

# Waits up to 30 s for a check to pass on fresh captures.
until_shown() {
    local name=$1
    shift
    for _ in $(seq 150); do
        capture "$work/now.ppm"
        compare "$@" 2>"$work/why" && return 0
        sleep 0.2
    done
    fail "$name: $(cat "$work/why")"
}

# Waits up to 30 s for the game's own picture (not the empty window) to show.
wait_for_picture() {
    for _ in $(seq 150); do
        capture "$work/now.ppm"
        [ "$(convert "$work/now.ppm" -format '%[fx:mean>0.05]' info:)" = 1 ] && return 0
        sleep 0.2
    done
    fail "the game's picture never showed"
}

# 1. The first run writes the settings with their defaults.
[ ! -e "$settings" ] || fail "settings before the first run"
start_game bash -c "cd '$game_dir' && exec ./picoratta"
[ -s "$settings" ] || fail "no settings file written"
grep -qx 'scale=sharp' "$settings" || fail "settings: $(cat "$settings")"

# 2. The old-style title holds the caption in the locale's text, not mojibake.
title=$(LANG=C.UTF-8 xprop -id "$window" WM_NAME)
[ "$title" = 'WM_NAME(COMPOUND_TEXT) = "ピコラッタ！"' ] || fail "WM_NAME: $title"

# 3. Paused, F12 saves the picture undimmed as 800 x 600 PNG; the window shows
# it dimmed, pixel for pixel at 1 x. First the game's picture must be there.
wait_for_picture
xdotool key --window "$window" p
xdotool key --window "$window" F12
for _ in $(seq 600); do [ -n "$(ls "$shots" 2>/dev/null)" ] && break; sleep 0.05; done
shot=$(ls "$shots"/picoratta-*.png 2>/dev/null | head -n1 || true)
[ -n "$shot" ] || fail "F12 wrote no screenshot"
[[ $(basename "$shot") =~ ^picoratta-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "named $(basename "$shot")"
[ "$(identify -format '%w x %h' "$shot")" = "800 x 600" ] || fail "screenshot size"
convert "$shot" -depth 8 "ppm:$work/shot.ppm"
until_shown "paused picture" dimmed "$work/now.ppm" "$work/shot.ppm"
cp "$work/now.ppm" "$work/paused.ppm"

# 4. Larger windows: 2 x replicates exactly; 16:9 keeps 4:3 with bars.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1600 1200
wait_for_size 1600x1200
until_shown "1600 x 1200" doubled "$work/now.ppm" "$work/paused.ppm"
xdotool windowsize "$window" 1920 1080
wait_for_size 1920x1080
until_shown "1920 x 1080" bars "$work/now.ppm" 240 1440

# 5. F11 and Alt+Enter: full screen on the 1920 x 1200 screen and back.
for keys in F11 alt+Return; do
    xdotool key --window "$window" "$keys"
    wait_for_size 1920x1200
    until_shown "full screen by $keys" bars "$work/now.ppm" 160 1600
    xdotool key --window "$window" "$keys"
    wait_for_size 1920x1080
done

# Ends the pause (waiting until the picture moves again), then the game.
go_on_and_end() {
    xdotool key --window "$window" p
    local moving=0
    for _ in $(seq 150); do
        capture "$work/a.ppm"
        sleep 0.2
        capture "$work/b.ppm"
        cmp -s "$work/a.ppm" "$work/b.ppm" || { moving=1; break; }
    done
    [ "$moving" -eq 1 ] || fail "the game did not go on after the second P"
    xdotool key --window "$window" Escape
}

# 6. Going on and ending: P again, then Escape.
go_on_and_end
expect_exit_0 "Escape"

# 7. --fullscreen starts full screen; a bad settings line is reported with its
# number and the rest still read.
printf '[display]\nscale = enormous\nfullscreen = off\n' >"$settings"
: >"$work/game.log"
start_game bash -c "cd '$game_dir' && exec ./picoratta --fullscreen"
wait_for_size 1920x1200
grep -q 'settings.ini:2: ' "$work/game.log" || fail "the bad line was not reported"
[ "$(grep -c 'settings.ini' "$work/game.log")" -eq 1 ] || fail "more than the bad line reported"
xdotool key --window "$window" Escape
expect_exit_0 "Escape in full screen"

# 8. The GPU path (here on the software rasteriser, chosen by force): the same
# pause picture, doubled exactly at 2 x.
printf '[display]\nrenderer = gpu\n' >"$settings"
start_game bash -c "cd '$game_dir' && exec ./picoratta"
xdotool windowmove "$window" 0 0
wait_for_picture
cp "$work/now.ppm" "$work/before.ppm"
xdotool key --window "$window" p
still=0  # paused: dimmed, so unlike before, and two captures a moment apart the same
for _ in $(seq 150); do
    capture "$work/a.ppm"
    sleep 0.2
    capture "$work/paused.ppm"
    cmp -s "$work/a.ppm" "$work/paused.ppm" && ! cmp -s "$work/a.ppm" "$work/before.ppm" &&
        { still=1; break; }
done
[ "$still" -eq 1 ] || fail "the GPU path's picture did not stop for the pause"
xdotool windowsize "$window" 1600 1200
wait_for_size 1600x1200
until_shown "1600 x 1200 on the GPU path" doubled "$work/now.ppm" "$work/paused.ppm"
go_on_and_end
expect_exit_0 "Escape on the GPU path"
echo "player window checks passed"
