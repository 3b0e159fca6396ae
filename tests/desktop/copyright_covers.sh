#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a machine-readable copyright file against what the build draws from: the program as a
# whole under GPL-3+, each icon package in the art generator's node_modules under the licence its
# own package.json names, and every licence named there spelled out in a paragraph of its own.
# $1: the copyright file, $2: the folder holding the icon packages (node_modules/@iconify-json).
set -euo pipefail
copyright=$1 icons=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -d "$icons" ] || fail "no icon packages in $icons"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$copyright is not in the machine-readable format"

# The License short name of the Files paragraph whose patterns include $1 exactly.
licence_of() {
    awk -v want="$1" 'BEGIN { RS = "" } $1 == "Files:" {
        n = split($0, lines, "\n"); split(lines[1], pats, " ")
        for (i = 2; i in pats; i++) if (pats[i] == want) found = 1
        for (i = 1; i <= n; i++) if (found && lines[i] ~ /^License: /) { sub(/^License: /, "", lines[i]); print lines[i]; exit }
    }' "$copyright"
}

[ "$(licence_of '*')" = "GPL-3+" ] || fail "the program is not under GPL-3+ in $copyright"
n=0
for package in "$icons"/*/; do
    name=$(basename "$package")
    spdx=$(sed -n 's/^[[:space:]]*"license": "\(.*\)",\{0,1\}$/\1/p' "$package/package.json" | head -n1)
    [ -n "$spdx" ] || fail "$package/package.json names no licence"
    # Debian's short names differ from SPDX's for a few licences.
    case $spdx in
        MIT) want=Expat ;;
        *) want=$spdx ;;
    esac
    got=$(licence_of "tools/artgen/node_modules/@iconify-json/$name/*")
    [ "$got" = "$want" ] || fail "icon package $name is $spdx, the copyright says '${got:-nothing}'"
    n=$((n + 1))
done
((n > 0)) || fail "no icon package found in $icons"

# Every licence a Files paragraph names has its text in a stand-alone License paragraph.
awk 'BEGIN { RS = "" } $1 == "Files:" { if (match($0, /\nLicense: [^\n]*/)) used[substr($0, RSTART + 10, RLENGTH - 10)] = 1 }
    $1 == "License:" { sub(/^License: /, ""); split($0, l, "\n"); if (l[2] != "") text[l[1]] = 1 }
    END { for (u in used) if (!(u in text)) { print "no text for licence " u; bad = 1 } exit bad }' "$copyright" ||
    fail "$copyright"
echo "ok: $copyright covers the program and $n icon packages"
