#!/usr/bin/env bash
# The game in a real window under Xvfb: caption, client size and centring,
# the single running copy, and the two ways out (Escape, the close request).
set -euo pipefail
game_dir=${VO_GAME_DIR:?VO_GAME_DIR names the game folder}
unset SDL_VIDEODRIVER
export VO_MESSAGE_BOXES=stderr SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Starts the game in the background; sets game_pid and window.
start_game() {
    (cd "$game_dir" && exec ./picoratta) 2>>"$work/game.log" &
    game_pid=$!
    pids+=("$game_pid")
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --class picoratta 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start: $(cat "$work/game.log")"
        sleep 0.05
    done
    [ -n "$window" ] || fail "no game window appeared"
}

# Waits up to 5 s for the game to end; its exit status must be 0.
expect_exit_0() {
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after $1"
    local status=0
    wait "$game_pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after $1"
}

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
start_game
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
timeout 5 bash -c "cd '$game_dir' && exec ./picoratta" 2>>"$work/game.log" || second=$?
[ "$second" -eq 0 ] || fail "second copy exit status $second"
sleep 0.2
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when the second started"
count=$(xdotool search --onlyvisible --class picoratta | wc -l)
[ "$count" -eq 1 ] || fail "$count game windows"

# 3. Escape ends it with status 0.
xdotool mousemove --window "$window" 400 300
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Escape
expect_exit_0 "Escape"

# 4. A close request ends it with status 0.
start_game
send_close_request "$window"
expect_exit_0 "the close request"
echo "window checks passed"
