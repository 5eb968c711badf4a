#!/usr/bin/env bash
# The game in a real window under Xvfb: caption, client size and centring,
# the single running copy (one per display), and the two ways out (Escape,
# the close request).
set -euo pipefail
source "$(dirname "$0")/lib/real_window.sh"
start_xvfb 1280x1024x24

# A close request as a window manager sends it: WM_PROTOCOLS / WM_DELETE_WINDOW.
send_close_request() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

# 1. Caption, client size, centred on the 1280 × 1024 screen.
start_game bash -c "cd '$game_dir' && exec ./picoratta"
caption=$(xprop -id "$window" _NET_WM_NAME)
[ "$caption" = '_NET_WM_NAME(UTF8_STRING) = "ピコラッタ！"' ] || fail "caption: $caption"
info=$(xwininfo -id "$window")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
[ "$width" = 800 ] && [ "$height" = 600 ] || fail "client area ${width}x${height}"
[ "$left" = 240 ] && [ "$top" = 212 ] || fail "window at ($left, $top), not centred"

# 2. A second copy exits 0 at once and leaves the first running.
second=0
timeout 30 bash -c "cd '$game_dir' && exec ./picoratta" 2>>"$work/game.log" || second=$?
[ "$second" -eq 0 ] || fail "second copy exit status $second"
sleep 0.2
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when the second started"
count=$(xdotool search --onlyvisible --class picoratta | wc -l)
[ "$count" -eq 1 ] || fail "$count game windows"

# 2b. A copy on another X server is another desktop: it runs beside the first.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display2" 2>>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do [ -s "$work/display2" ] && break; sleep 0.05; done
[ -s "$work/display2" ] || fail "the second Xvfb did not start"
other_display=":$(head -n1 "$work/display2")"
(cd "$game_dir" && DISPLAY="$other_display" exec ./picoratta) 2>>"$work/game.log" &
other_pid=$!
pids+=("$other_pid")
other_window=""
for _ in $(seq 600); do
    other_window=$(DISPLAY="$other_display" xdotool search --onlyvisible --class picoratta \
        2>/dev/null | head -n1 || true)
    [ -n "$other_window" ] && break
    kill -0 "$other_pid" 2>/dev/null || fail "the copy on $other_display ended: $(cat "$work/game.log")"
    sleep 0.05
done
[ -n "$other_window" ] || fail "no window for the copy on another display"
kill "$other_pid"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when one started on another display"

# 3. Escape ends it with status 0.
xdotool mousemove --window "$window" 400 300
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Escape
expect_exit_0 "Escape"

# 4. A close request ends it with status 0.
start_game bash -c "cd '$game_dir' && exec ./picoratta"
send_close_request "$window"
expect_exit_0 "the close request"
# 5. A picture loaded from a BMP and drawn with voDraw::Draw appears in the
# window as drawn: its colours where it is opaque, the white back buffer where
# its black key is (SDL's 5-6-5 to 8-8-8 step may be off by 1).
picture="drawcheck_$$.bmp"
python3 - "$game_dir/$picture" <<'PY'
import struct, sys
w, h = 40, 30
rows = []
for y in range(h - 1, -1, -1):
    row = b""
    for x in range(w):
        if (x // 10 + y // 10) % 2 == 0:
            row += bytes((0, 0, 0))          # key: transparent
        elif x < 20:
            row += bytes((0, 0, 200))        # red (stored blue, green, red)
        else:
            row += bytes((160, 100, 0))      # blue-green
    rows.append(row)
data = b"".join(rows)
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + data)
PY
(cd "$game_dir" && exec ./picoratta-draw-check "$picture" 100 80) >"$work/draw.out" 2>>"$work/game.log" &
draw_pid=$!
pids+=("$draw_pid")
for _ in $(seq 600); do grep -q shown "$work/draw.out" 2>/dev/null && break; sleep 0.05; done
rm -f "$game_dir/$picture"
grep -q shown "$work/draw.out" || fail "the picture was not drawn: $(cat "$work/game.log")"
window=$(xdotool search --onlyvisible --class picoratta 2>/dev/null | head -n1 || true)
[ -n "$window" ] || fail "no window for the drawn picture"
sleep 0.3
import -window "$window" -depth 8 "ppm:$work/shot.ppm"
python3 - "$work/shot.ppm" <<'PY' || fail "the drawn picture does not match"
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(maxsplit=4)
assert parts[0] == b"P6" and parts[3] == b"255", parts[:4]
width, height, pixels = int(parts[1]), int(parts[2]), parts[4]
# The window shows the 5-6-5 back buffer widened again to 8 bits per channel.
def shown(r, g, b):
    r, g, b = r >> 3, g >> 2, b >> 3
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))
def at(x, y):
    i = (y * width + x) * 3
    return tuple(pixels[i:i + 3])
bad = []
for y in range(0, 600, 3):
    for x in range(0, 800, 3):
        px, py = x - 100, y - 80
        want = (255, 255, 255)
        if 0 <= px < 40 and 0 <= py < 30 and (px // 10 + py // 10) % 2 == 1:
            want = shown(200, 0, 0) if px < 20 else shown(0, 100, 160)
        got = at(x, y)
        if any(abs(a - b) > 1 for a, b in zip(got, want)):
            bad.append((x, y, got, want))
if bad:
    print("mismatches:", len(bad), bad[:5], file=sys.stderr)
    sys.exit(1)
PY
kill "$draw_pid" 2>/dev/null || true
echo "window checks passed"
