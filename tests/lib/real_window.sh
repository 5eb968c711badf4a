# Shared by the real-window checks (sourced): a private Xvfb on a display it
# picks itself, a private home, settings and runtime folder (so the game's
# lock and settings meet no other test's), cleanup, and waits that allow a
# busy machine 30 s.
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
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" >&2
    exit 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_PICTURES_DIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Starts Xvfb with the given screen size; it writes its display number to fd 3.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# Runs the command in the background as the game; sets game_pid and window.
start_game() {
    "$@" 2>>"$work/game.log" &
    game_pid=$!
    pids+=("$game_pid")
    window=""
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --class picoratta 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start"
        sleep 0.05
    done
    [ -n "$window" ] || fail "no game window appeared"
}

# Waits up to 30 s for the game to end; its exit status must be 0.
expect_exit_0() {
    for _ in $(seq 600); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after $1"
    local status=0
    wait "$game_pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after $1"
}

# The window's size as WIDTHxHEIGHT.
window_size() {
    xwininfo -id "$window" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'
}

# Waits up to 30 s until the window has the size.
wait_for_size() {
    for _ in $(seq 600); do
        [ "$(window_size)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the window is $(window_size), not $1"
}
