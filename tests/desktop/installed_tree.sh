#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into scratch folders (DESTDIR) under several prefixes and checks the tree:
# exactly the expected files, a valid menu entry and metainfo naming that prefix with their fields
# translated, the catalogues the installed program finds, the theme icons drawn from the game's
# own icon, a man page that formats cleanly.
# $1: the build folder, $2: the version, $3: the desktop id, $4: 1 when the build composes chess.mid.
set -euo pipefail
here=$(dirname "$0")
source "$here/../gui/lib/session.bash"  # extract_resources
source "$here/lib/tree.bash"
build=$1 version=$2 id=$3 music=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Installs into $scratch/$1 under prefix $2; sets ROOT to the installed prefix's folder.
install_to() {
    ROOT="$scratch/$1$2"
    DESTDIR="$scratch/$1" cmake --install "$build" --prefix "$2" >"$scratch/$1.log" 2>&1
}

# prefix | the menu entry's Exec ("" when the install must refuse the prefix)
rows=(
    "/usr/local|/usr/local/games/talvenor"
    "/opt/talvenor games|\"/opt/talvenor games/games/talvenor\""
    "/opt/\$HOME|"
)
n=0
for row in "${rows[@]}"; do
    prefix=${row%%|*} exec=${row#*|}
    n=$((n + 1))
    if [ -z "$exec" ]; then
        install_to "$n" "$prefix" && fail "installed under '$prefix', which no menu entry can name"
        grep -q "the menu entry cannot name" "$scratch/$n.log" || fail "no reason given for '$prefix'"
        [ -z "$(find "$scratch/$n" -type f 2>/dev/null)" ] || fail "a refused install left files"
        echo "ok: '$prefix' refused"
        continue
    fi
    install_to "$n" "$prefix" || { cat "$scratch/$n.log" >&2; fail "install under '$prefix'"; }
    diff <(expected_tree "$id" "$music") <(cd "$ROOT" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
        fail "the tree under '$prefix' differs from the expected one (< expected, > installed)"
    entry="$ROOT/share/applications/$id.desktop"
    desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
    appstreamcli validate --no-net "$ROOT/share/metainfo/$id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
        { cat "$scratch/as.log" >&2; fail "the metainfo under '$prefix' does not validate"; }
    check_prefixed_files "$entry" "$exec" "$ROOT/share/man/man6/talvenor.6.gz" \
        "$prefix/share/talvenor"
    echo "ok: '$prefix'"
done

# The rest once, in the first tree.
ROOT="$scratch/1/usr/local"
[ -x "$ROOT/games/talvenor" ] || fail "the executable is not executable"
help=$(env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=de "$ROOT/games/talvenor" --help | head -n1)
[ "$help" = "Aufruf: talvenor [--help | --version]" ] || fail "the installed program's German --help: $help"
entry="$ROOT/share/applications/$id.desktop"
for key in "Name=Talvenor" "GenericName=Chess" "Categories=Game;BoardGame;" "Icon=$id" \
    "StartupWMClass=talvenor"; do
    grep -qxF "$key" "$entry" || fail "$entry has no line $key"
done
grep -q '^Comment=.' "$entry" && grep -q '^Keywords=.*chess' "$entry" || fail "$entry: Comment or Keywords"
# The translated fields beside the English ones, German and Japanese for all.
for key in "GenericName[de]=Schach" "GenericName[ja]=チェス" "Keywords[de]=Schach;Brettspiel;Strategie;Figuren;"; do
    grep -qxF "$key" "$entry" || fail "$entry has no line $key"
done
grep -q '^Comment\[ja\]=.' "$entry" || fail "$entry has no Japanese Comment"
metainfo="$ROOT/share/metainfo/$id.metainfo.xml"
grep -qF "<id>$id</id>" "$metainfo" || fail "$metainfo: id is not $id"
for language in de ja; do
    grep -q "<summary xml:lang=\"$language\">" "$metainfo" && grep -q "<p xml:lang=\"$language\">" "$metainfo" ||
        fail "$metainfo has no summary or description in $language"
done
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" &&
    grep -qF "<metadata_license>CC0-1.0</metadata_license>" "$metainfo" ||
    fail "$metainfo does not name the program's and its own licence"

# Every PNG is square at its size with an alpha channel; the 32-pixel one is the game's
# "ChessIcon" (magenta as transparency), and the SVG draws what the 256-pixel PNG shows.
for size in 16 24 32 48 64 128 256; do
    png="$ROOT/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ "$(identify -format '%w %h %A' "$png")" =~ ^"$size $size "(True|Blend)$ ]] ||
        fail "$png: $(identify -format '%w x %h, alpha %A' "$png")"
done
flat() { convert "$1" -background '#40A040' -flatten "$2"; }
extract_resources "$build/art/talvenor.pak" "$scratch" ChessIcon
convert "$scratch/ChessIcon.bmp" -transparent '#FF00FF' "$scratch/keyed.png"
flat "$scratch/keyed.png" "$scratch/a.png"
flat "$ROOT/share/icons/hicolor/32x32/apps/$id.png" "$scratch/b.png"
diff=$(compare -metric AE "$scratch/a.png" "$scratch/b.png" null: 2>&1 || true)
[ "${diff%% *}" = 0 ] || fail "the 32-pixel icon differs from ChessIcon in $diff pixels"
rsvg-convert -w 256 -h 256 "$ROOT/share/icons/hicolor/scalable/apps/$id.svg" -o "$scratch/svg.png" ||
    fail "the SVG icon does not render"
flat "$scratch/svg.png" "$scratch/c.png"
flat "$ROOT/share/icons/hicolor/256x256/apps/$id.png" "$scratch/d.png"
rmse=$(compare -metric RMSE "$scratch/c.png" "$scratch/d.png" null: 2>&1 || true)
rmse=${rmse#*(}
awk -v e="${rmse%)*}" 'BEGIN { exit !(e < 0.02) }' ||
    fail "the SVG icon and the 256-pixel one differ (RMSE $rmse)"

# The man page formats without a warning; the copyright names a licence for every icon package
# the art is drawn from.
warnings=$(zcat "$ROOT/share/man/man6/talvenor.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "the man page: $warnings"
bash "$here/copyright_covers.sh" "$ROOT/share/doc/talvenor/copyright" \
    "$here/../../tools/artgen/node_modules/@iconify-json" || fail "the copyright file"
echo "PASS: the installed tree under ${#rows[@]} prefixes"
