#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks it without installing it: its name,
# its control fields (the libraries found by shlibdeps, the soundfont, the font, the synthesizer's
# libraries loaded at run time; Qt's Wayland backend and the faces of the Japanese and Chinese
# texts recommended), and the same tree as an install holds, under /usr, owned by root, with the
# menu entry and man page written for /usr; and lintian's verdict on it.
# $1: the build folder, $2: the version, $3: the desktop id, $4: 1 when the build composes chess.mid.
set -euo pipefail
source "$(dirname "$0")/lib/tree.bash"
build=$1 version=$2 id=$3 music=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb="$scratch/out/talvenor_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = talvenor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for want in "timgm6mb-soundfont" "fonts-liberation2" "libfluidsynth3" "libsdl2-2.0-0" \
    "libqt6widgets6 (>=" "libqt6gui6 (>=" "libc6 (>="; do
    [[ "$depends" == *"$want"* ]] || fail "Depends lacks $want: $depends"
done
[ "$(field Recommends)" = "qt6-wayland, fonts-ipafont-gothic, fonts-wqy-microhei" ] ||
    fail "Recommends: $(field Recommends)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"

# The files under /usr are exactly an install's tree; every entry belongs to root, directories
# and the executable are 0755, the rest 0644.
dpkg-deb -c "$deb" >"$scratch/list"
diff <(expected_tree "$id" "$music") \
    <(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$scratch/list" | LC_ALL=C sort) ||
    fail "the package's files differ from an install's (< expected, > packaged)"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$scratch/list" ||
    fail "entries not owned by root"
awk '{ want = ($1 ~ /^d/ || $6 == "./usr/games/talvenor") ? "rwxr-xr-x" : "rw-r--r--"
       if (substr($1, 2) != want) { print; bad = 1 } } END { exit bad }' "$scratch/list" ||
    fail "entries with other modes"

dpkg-deb -x "$deb" "$scratch/root"
check_prefixed_files "$scratch/root/usr/share/applications/$id.desktop" /usr/games/talvenor \
    "$scratch/root/usr/share/man/man6/talvenor.6.gz" /usr/share/talvenor
file "$scratch/root/usr/games/talvenor" | grep -q ', stripped' || fail "the executable is not stripped"

# Debian's own checks of a package: no error and no warning (its informational tags are shown).
command -v lintian >/dev/null || fail "lintian is missing (tools/install-deps installs it)"
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log" >&2; fail "lintian"; }
grep '^[IP]: ' "$scratch/lintian.log" || true
echo "PASS: $(basename "$deb"), $(field Installed-Size) KiB installed, Depends: $depends"
