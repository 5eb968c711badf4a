#!/usr/bin/env bash
# The launcher's answers without a game: --help, --version, an unknown option,
# and no display to open the window on.
set -euo pipefail
game_dir=${VO_GAME_DIR:?VO_GAME_DIR names the game folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER
game="$game_dir/picoratta"

# Runs the game (a hang guard of 30 s); sets status, out and err.
run() {
    status=0
    timeout 30 "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

run "$game" --help
[ "$status" -eq 0 ] || fail "--help: status $status"
[[ $out == Usage:\ picoratta* ]] || fail "--help: $out"
[[ $out == *"$XDG_CONFIG_HOME/picoratta/settings.ini"* ]] || fail "--help names no settings file"

run "$game" --version
[ "$status" -eq 0 ] && [[ $out =~ ^picoratta\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $status $out"

run "$game" --no-such-option
[ "$status" -eq 2 ] || fail "unknown option: status $status"
[ -z "$out" ] && [[ $err == *"--no-such-option"* && $err == *"Usage: picoratta"* ]] ||
    fail "unknown option: '$out' '$err'"

# No display at all, and a display nobody serves: one line, status 1.
run env -u DISPLAY -u WAYLAND_DISPLAY "$game"
[ "$status" -eq 1 ] || fail "no display: status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] && [[ $err == picoratta:* ]] || fail "no display said: $err"
unused=$((40000 + RANDOM))
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done
run env -u WAYLAND_DISPLAY DISPLAY=":$unused" "$game"
[ "$status" -eq 1 ] || fail "an unserved display: status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "an unserved display said: $err"
echo "launcher checks passed"
