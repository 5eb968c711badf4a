#!/usr/bin/env bash
# The include rules of the source tree:
# - only src/platform/*.cpp may include the platform's libraries and POSIX
#   headers; the engine, the tools, the demos and the platform's own headers
#   may not;
# - the folders depend one way: the engine (platform, system, draw, sound,
#   text) includes nothing of the game (stage, actors, game), the world in
#   stage nothing of actors or game, the actors nothing of game;
# - the enemy code every kind shares includes no kind;
# - inside the engine the layers run platform <- system's modules beneath the
#   shell <- sound <- draw <- text <- the shell and what drives it
#   (system/shell, system/entry, system/headless_run),
#   a module including only its own layer and those below; the exceptions
#   are the edges the start-up and error paths need (display setup starts the
#   fonts, an error box stops the sound) and the frame-rate overlay in draw,
#   which prints in text's debug style: text never includes it.
# Each rule is first run on a planted breach, so a broken check cannot pass.
set -euo pipefail
root=${VO_SOURCE_DIR:?VO_SOURCE_DIR names the source tree}

forbidden='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|cairo[^>"]*|pango[^>"]*|fluidsynth[^>"]*|fontconfig/[^>"]*|glib[^>"]*|X11/[^>"]*|iconv\.h|unistd\.h|sys/[^>"]*|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|poll\.h|sched\.h|termios\.h|netinet/[^>"]*|arpa/[^>"]*|spawn\.h|pwd\.h|grp\.h|semaphore\.h|libgen\.h|glob\.h|fnmatch\.h)[>"]'

# Files breaking the platform rule below the given tree, one a line.
platform_offenders() {
    local tree=$1
    {
        find "$tree/src" "$tree/tools" "$tree/demos" \( -name '*.cpp' -o -name '*.h' \) \
            -not -path "$tree/src/platform/*" 2>/dev/null
        find "$tree/src/platform" -name '*.h' 2>/dev/null
    } | sort | while read -r file; do
        grep -EHn "$forbidden" "$file" || true
    done
}

# The direction rules: what is checked (folders or files below src/), and
# the quoted includes it may not have.
rule_names=(
    "the engine includes no game folder"
    "the world includes no actor or game module"
    "the actors include no game module"
    "the common enemy code includes no enemy kind"
    "the platform includes no other engine folder"
    "nothing beneath the shell includes it"
    "system's modules beneath the shell include no sound, draw or text"
    "sound includes no draw or text"
    "draw includes no text"
    "text includes no frame-rate overlay"
)
rule_paths=(
    "platform system draw sound text"
    "stage"
    "actors"
    "actors/enemy_common.h actors/enemy_common.cpp"
    "platform"
    "platform system sound draw text"
    "system"
    "sound"
    "draw"
    "text"
)
rule_includes=(
    '(stage|actors|game)/'
    '(actors|game)/'
    'game/'
    'actors/enemy_[a-z]\.h'
    '(system|draw|sound|text)/'
    'system/(shell|entry)\.h'
    '(draw|sound|text)/'
    '(draw|text)/'
    'text/'
    'draw/primitives\.h'
)
# Files below src/ a rule leaves out: the shell and its drivers are the
# engine's top.
shell_files='system/(shell|entry|headless_run)\.(h|cpp)'
rule_skips=("" "" "" "" "" "$shell_files" "$shell_files" "" "" "")
# The includes a rule lets through, "file>header": the start-up edges, and
# the frame-rate overlay's debug print.
rule_allowed=(
    "" "" "" "" "" ""
    "system/error_box.cpp>sound/sound.h"
    ""
    "draw/display.cpp>text/fonts.h draw/primitives.cpp>text/fonts.h"
    ""
)

# Lines breaking direction rule r below the given tree.
direction_offenders() {
    local tree=$1 r=$2 path
    for path in ${rule_paths[$r]}; do
        [ -e "$tree/src/$path" ] || continue
        find "$tree/src/$path" \( -name '*.cpp' -o -name '*.h' \) | sort | while read -r file; do
            local name=${file#"$tree/src/"}
            [ -n "${rule_skips[$r]}" ] && [[ $name =~ ^(${rule_skips[$r]})$ ]] && continue
            { grep -EHn "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"${rule_includes[$r]}" \
                "$file" || true; } | while IFS= read -r hit; do
                local header=${hit#*\"}
                header=${header%%\"*}
                [[ " ${rule_allowed[$r]} " == *" $name>$header "* ]] || echo "$hit"
            done
        done
    done
}

# Offending files, relative to the tree, on one line.
relative_files() {
    cut -d: -f1 | sed "s|$1/||" | sort -u | tr '\n' ' '
}

# Every check must catch a planted breach first.
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample/src/draw" "$sample/src/platform" "$sample/src/system" "$sample/src/stage" \
    "$sample/src/actors" "$sample/src/game" "$sample/src/sound" "$sample/src/text" "$sample/tools" \
    "$sample/demos/skeleton"
printf '#include "draw/draw.h"\n#include <cstdio>\n' >"$sample/src/draw/ok.cpp"
printf '  #  include <SDL.h>\n' >"$sample/src/draw/bad.cpp"
printf '#include <sys/stat.h>\n' >"$sample/tools/bad.cpp"
printf '#include <SDL_audio.h>\n' >"$sample/demos/skeleton/bad.h"
printf '#include <iconv.h>\n' >"$sample/src/platform/leak.h"
printf '#include <SDL.h>\n' >"$sample/src/platform/fine.cpp"
found=$(platform_offenders "$sample" | relative_files "$sample")
if [ "$found" != "demos/skeleton/bad.h src/draw/bad.cpp src/platform/leak.h tools/bad.cpp " ]; then
    echo "the platform include check is broken: found '$found'" >&2
    exit 1
fi
printf '#include "system/shell.h"\n' >"$sample/src/system/shell.cpp"
printf '# include "game/stage_frame.h"\n' >"$sample/src/system/game.cpp"
printf '#include "stage/camera.h"\n' >"$sample/src/platform/stage.h"
printf '#include "stage/camera.h"\n#include "stage/heading.h"\n' >"$sample/src/stage/fine.cpp"
printf '#include "actors/hero.h"\n' >"$sample/src/stage/hero.cpp"
printf '#include "game/hud.h"\n' >"$sample/src/stage/hud.h"
printf '#include "stage/camera.h"\n#include "actors/party.h"\n' >"$sample/src/actors/fine.cpp"
printf '#include "game/stage_loading.h"\n' >"$sample/src/actors/loading.cpp"
printf '#include "actors/enemy_common.h"\n#include "actors/party.h"\n' \
    >"$sample/src/actors/enemy_common.h"
printf '#include "actors/enemy_common.h"\n#include "actors/enemy_b.h"\n' \
    >"$sample/src/actors/enemy_common.cpp"
printf '#include "actors/enemy_common.h"\n#include "actors/enemy_a.h"\n' >"$sample/src/actors/enemy_c.h"
printf '#include "actors/enemy_a.h"\n#include "game/hud.h"\n' >"$sample/src/game/fine.cpp"
printf '#include "platform/surface.h"\n#include "system/shell.h"\n' >"$sample/src/platform/shell.cpp"
printf '#include "system/shell.h"\n#include "draw/display.h"\n#include "text/fonts.h"\n' \
    >"$sample/src/system/entry.cpp"
printf '#include "system/entry.h"\n#include "draw/screenshot.h"\n' \
    >"$sample/src/system/headless_run.cpp"
printf '#include "system/frame_clock.h"\n#include "draw/present.h"\n' >"$sample/src/system/input.cpp"
printf '#include "sound/sound.h"\n#include "system/shell_state.h"\n' \
    >"$sample/src/system/error_box.cpp"
printf '#include "sound/sound.h"\n' >"$sample/src/system/error_box.h"
printf '#include "system/error_box.h"\n#include "sound/midi.h"\n' >"$sample/src/sound/sound.cpp"
printf '#include "draw/display.h"\n' >"$sample/src/sound/bad.cpp"
printf '#include "system/entry.h"\n' >"$sample/src/sound/shell.h"
printf '#include "text/fonts.h"\n#include "sound/sound.h"\n#include "system/input.h"\n' \
    >"$sample/src/draw/display.cpp"
printf '#include "draw/display.h"\n#include "text/fonts.h"\n' >"$sample/src/draw/primitives.cpp"
printf '#include "system/shell.h"\n' >"$sample/src/draw/present.cpp"
printf '#include "text/fonts.h"\n' >"$sample/src/draw/present.h"
printf '#include "draw/draw.h"\n#include "text/fonts.h"\n' >"$sample/src/text/fonts.cpp"
printf '#include "draw/primitives.h"\n' >"$sample/src/text/overlay.cpp"
expected=(
    "src/platform/stage.h src/system/game.cpp "
    "src/stage/hero.cpp src/stage/hud.h "
    "src/actors/loading.cpp "
    "src/actors/enemy_common.cpp "
    "src/platform/shell.cpp "
    "src/draw/present.cpp src/platform/shell.cpp src/sound/shell.h "
    "src/system/error_box.h src/system/input.cpp "
    "src/sound/bad.cpp "
    "src/draw/present.h "
    "src/text/overlay.cpp "
)
for r in "${!rule_names[@]}"; do
    found=$(direction_offenders "$sample" "$r" | relative_files "$sample")
    if [ "$found" != "${expected[$r]}" ]; then
        echo "the check that ${rule_names[$r]} is broken: found '$found'" >&2
        exit 1
    fi
done

status=0
breaches=$(platform_offenders "$root")
if [ -n "$breaches" ]; then
    echo "platform headers included outside src/platform/*.cpp:" >&2
    echo "$breaches" >&2
    status=1
fi
for r in "${!rule_names[@]}"; do
    breaches=$(direction_offenders "$root" "$r")
    if [ -n "$breaches" ]; then
        echo "broken rule, ${rule_names[$r]}:" >&2
        echo "$breaches" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "include rules kept"
exit "$status"
