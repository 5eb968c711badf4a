#!/usr/bin/env bash
# The install: `cmake --install` into a temporary prefix gives a launcher
# that starts the game from any folder, a valid desktop entry and metainfo, a
# man page and the icons; `cpack -G DEB` makes a package holding them.
set -euo pipefail
source "$(dirname "$0")/lib/real_window.sh"
build_dir=${VO_BUILD_DIR:?VO_BUILD_DIR names the build folder}
prefix="$work/prefix"

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
for file in bin/picoratta lib/picoratta/picoratta share/picoratta/stagedata.txt \
    share/applications/io.github.picoratta.Picoratta.desktop \
    share/metainfo/io.github.picoratta.Picoratta.metainfo.xml share/man/man6/picoratta.6 \
    share/picoratta/screenshots/stage.png; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/picoratta" ] || fail "the launcher is not executable"
[ -d "$prefix/lib/picoratta/BMP" ] || fail "no pictures beside the game"
[ "$(identify -format '%w x %h' "$prefix/share/picoratta/screenshots/stage.png")" = "800 x 600" ] ||
    fail "the screenshot is not the game's picture"
# Icons where the art generator has drawn them.
for size in 32 48 64 128 256; do
    if [ -e "$game_dir/icons/picoratta-$size.png" ]; then
        [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/picoratta.png" ] || fail "icon $size"
    fi
done
desktop-file-validate "$prefix/share/applications/io.github.picoratta.Picoratta.desktop" ||
    fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.picoratta.Picoratta.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "the metainfo does not validate: $(cat "$work/appstream.log")"
grep -q '^\.TH PICORATTA 6' "$prefix/share/man/man6/picoratta.6" || fail "no man page header"

# The installed launcher starts the game from an unrelated working folder.
start_xvfb 1280x1024x24
mkdir -p "$work/elsewhere"
start_game bash -c "cd '$work/elsewhere' && exec '$prefix/bin/picoratta'"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the installed game ended"
grep -qi 'error\|cannot' "$work/game.log" && fail "the installed game complained"
xdotool key --window "$window" Escape
expect_exit_0 "Escape"

# The Debian package holds the launcher, the desktop entry and the icons, and
# declares what it needs.
(cd "$build_dir" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/picoratta_*.deb)
dpkg-deb --contents "$deb" >"$work/contents"
for file in ./usr/bin/picoratta ./usr/share/applications/io.github.picoratta.Picoratta.desktop \
    ./usr/lib/picoratta/picoratta ./usr/share/man/man6/picoratta.6; do
    grep -q " $file\$" "$work/contents" || fail "the package lacks $file"
done
for size in 32 48 64 128 256; do
    if [ -e "$game_dir/icons/picoratta-$size.png" ]; then
        grep -q "hicolor/${size}x${size}/apps/picoratta.png" "$work/contents" || fail "package icon $size"
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libcairo2 fonts-ipafont-gothic timgm6mb-soundfont; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
echo "install checks passed"
