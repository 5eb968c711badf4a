#!/usr/bin/env bash
# Only src/platform/*.cpp may include the platform's libraries and POSIX
# headers; the engine, the tools, the demos and the platform's own headers
# may not.
set -euo pipefail
root=${VO_SOURCE_DIR:?VO_SOURCE_DIR names the source tree}

forbidden='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|cairo[^>"]*|pango[^>"]*|fluidsynth[^>"]*|fontconfig/[^>"]*|glib[^>"]*|X11/[^>"]*|iconv\.h|unistd\.h|sys/[^>"]*|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|poll\.h|sched\.h|termios\.h|netinet/[^>"]*|arpa/[^>"]*|spawn\.h|pwd\.h|grp\.h|semaphore\.h|libgen\.h|glob\.h|fnmatch\.h)[>"]'

# Files breaking the rule below the given tree, one a line.
offenders() {
    local tree=$1
    {
        find "$tree/src" "$tree/tools" "$tree/demos" \( -name '*.cpp' -o -name '*.h' \) \
            -not -path "$tree/src/platform/*" 2>/dev/null
        find "$tree/src/platform" -name '*.h' 2>/dev/null
    } | sort | while read -r file; do
        grep -EHn "$forbidden" "$file" || true
    done
}

# The check itself must catch a breach.
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample/src/draw" "$sample/src/platform" "$sample/tools" "$sample/demos/skeleton"
printf '#include "draw/draw.h"\n#include <cstdio>\n' >"$sample/src/draw/ok.cpp"
printf '  #  include <SDL.h>\n' >"$sample/src/draw/bad.cpp"
printf '#include <sys/stat.h>\n' >"$sample/tools/bad.cpp"
printf '#include <SDL_audio.h>\n' >"$sample/demos/skeleton/bad.h"
printf '#include <iconv.h>\n' >"$sample/src/platform/leak.h"
printf '#include <SDL.h>\n' >"$sample/src/platform/fine.cpp"
found=$(offenders "$sample" | cut -d: -f1 | sed "s|$sample/||" | tr '\n' ' ')
if [ "$found" != "demos/skeleton/bad.h src/draw/bad.cpp src/platform/leak.h tools/bad.cpp " ]; then
    echo "the include check is broken: found '$found'" >&2
    exit 1
fi

breaches=$(offenders "$root")
if [ -n "$breaches" ]; then
    echo "platform headers included outside src/platform/*.cpp:" >&2
    echo "$breaches" >&2
    exit 1
fi
echo "include rule kept"
