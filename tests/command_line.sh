#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's options: --help and --version print and exit 0 without a display and without
# touching the single-instance directory; a wrong argument prints one line and exits 2.
set -euo pipefail
exe=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" "$exe" "$@" \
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
echo "PASS: --help, --version and a wrong option"
