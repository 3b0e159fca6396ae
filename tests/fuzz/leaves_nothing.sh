#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz target leaves no file behind when its process is killed between two inputs, as
# libFuzzer ends its workers: the replay takes one input, then waits on a FIFO and is killed.
set -euo pipefail
replay=$1 input=$2
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/next"
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
"$replay" "$input" "$work/next" >"$work/out" 2>&1 &
pid=$!
# Opening the FIFO for writing returns once the replay opens it, after the first input.
exec 3>"$work/next"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
killed=$pid pid=""
exec 3>&-
left=$(find /dev/shm "$TMPDIR" -maxdepth 1 -name "talvenor-fuzz-$killed*" 2>/dev/null)
[ -z "$left" ] || { echo "FAIL: left behind: $left" >&2; exit 1; }
echo "PASS: nothing left behind by process $killed"
