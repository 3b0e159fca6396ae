# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the install and package checks: the tree an install must hold, and the checks on the
# menu entry and the man page it writes for its prefix.

# Prints the files of an installed tree, relative to its prefix, sorted. $1: the desktop id,
# $2: 1 when the build composes chess.mid.
expected_tree() {
    local id=$1 size
    {
        echo games/talvenor
        (($2)) && echo share/talvenor/chess.mid
        echo "share/applications/$id.desktop"
        echo "share/metainfo/$id.metainfo.xml"
        echo share/man/man6/talvenor.6.gz
        echo share/doc/talvenor/copyright
        echo share/doc/talvenor/NOTICE
        echo share/doc/talvenor/changelog.gz
        for size in 16 24 32 48 64 128 256; do
            echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
        done
        echo "share/icons/hicolor/scalable/apps/$id.svg"
        for language in $(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../../../po/LINGUAS"); do
            echo "share/locale/$language/LC_MESSAGES/talvenor.mo"
        done
    } | LC_ALL=C sort
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The value of key $2 in desktop entry $1.
desktop_key() {
    sed -n "s/^$2=//p" "$1"
}

# Checks that the menu entry $1 starts "$2" and that the man page $3 names the data folder $4.
check_prefixed_files() {
    local entry=$1 exec=$2 man=$3 datadir=$4
    [ "$(desktop_key "$entry" Exec)" = "$exec" ] ||
        fail "$entry: Exec is '$(desktop_key "$entry" Exec)', not '$exec'"
    gzip -t "$man" || fail "$man is not gzip data"
    zcat "$man" | grep -qF "$datadir/chess.mid" || fail "$man does not name $datadir/chess.mid"
}
