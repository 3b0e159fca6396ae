#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's options: --help and --version print and exit 0 without a display and without
# touching the single-instance directory; a wrong argument prints one line and exits 2. The help
# is today's English text byte for byte under every English setting of the locale, and in the
# language the locale chooses otherwise.
set -euo pipefail
exe=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" "$exe" "$@" \
        >"$runtime/out" 2>"$runtime/err" && status=0 || status=$?
}

# Runs the program with only the locale variables given ("NAME=value" words, then --).
run_in() {
    local vars=()
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${vars[@]}" "$exe" "$@" \
        >"$runtime/out" 2>"$runtime/err" && status=0 || status=$?
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run --version
((status == 0)) || fail "--version exited with $status"
grep -qx 'talvenor [0-9.]*' "$runtime/out" || fail "--version printed '$(cat "$runtime/out")'"
run --help
((status == 0)) || fail "--help exited with $status"
head -n1 "$runtime/out" | grep -q '^Usage: talvenor' || fail "--help printed '$(head -n1 "$runtime/out")'"
[ -z "$(ls -A "$runtime" | grep -v '^out$\|^err$')" ] || fail "an option touched the runtime directory: $(ls -A "$runtime")"
run --bogus
((status == 2)) || fail "--bogus exited with $status"
(($(wc -l <"$runtime/err") == 1)) || fail "--bogus printed $(wc -l <"$runtime/err") lines"
[ ! -s "$runtime/out" ] || fail "--bogus printed on standard output"
# Today's help, as tests/i18n/english_texts.txt holds it.
grep '^Usage: talvenor' "$(dirname "$0")/i18n/english_texts.txt" | sed 's/\\n/\n/g' |
    head -c -1 >"$runtime/english"
for setting in "" "LANG=C" "LC_ALL=C LANGUAGE=de" "LANG=de_DE.UTF-8 LANGUAGE=en:de"; do
    # shellcheck disable=SC2086
    run_in $setting -- --help
    cmp -s "$runtime/out" "$runtime/english" || fail "--help under '$setting' is not today's English"
done
# language | the setting | the first line of --help
rows=(
    "de|LANG=de_DE.UTF-8|Aufruf: talvenor [--help | --version]"
    "fr|LANG=C.UTF-8 LANGUAGE=fr|Utilisation\xc2\xa0: talvenor [--help | --version]"
    "ja|LC_ALL=ja_JP.UTF-8|使い方: talvenor [--help | --version]"
)
for row in "${rows[@]}"; do
    IFS='|' read -r language setting first <<<"$row"
    # shellcheck disable=SC2086
    run_in $setting -- --help
    [ "$(head -n1 "$runtime/out")" = "$(printf '%b' "$first")" ] ||
        fail "--help in $language begins '$(head -n1 "$runtime/out")'"
done
run_in LANG=C.UTF-8 LANGUAGE=ru -- --bogus
[ "$(cat "$runtime/err")" = "talvenor: неизвестный параметр «--bogus» (см. «talvenor --help»)" ] ||
    fail "a wrong option in Russian: $(cat "$runtime/err")"
echo "PASS: --help, --version and a wrong option, in English and translated"
