# Shared by the scripts that measure the game in a real window (sourced): a
# work folder, a private home and runtime folder (so the game's lock and
# settings are its own), an Xvfb on a display it picks itself, and a cleanup
# that ends what was started, the last first.
unset SDL_VIDEODRIVER
export VO_MESSAGE_BOXES=stderr
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_RUNTIME_DIR=$work

# Starts Xvfb with the screen given (1280 × 1024 unless told) and exports its
# DISPLAY; xvfb_pid is its process.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}
