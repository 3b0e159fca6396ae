#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from starting the game to its first visible TALVENOR window, under a private Xvfb: the
# median and the fastest of RUNS starts (default 10) of each command given, each start from a
# fresh empty folder with a fresh runtime folder (so the single-instance lock is its own).
# Usage: bench/first_window.sh [RUNS=n] "<command>"...   e.g. the menu entry's Exec line and
# build/run/talvenor.
set -euo pipefail
if [ -z "${TALVENOR_IN_XVFB:-}" ]; then
    export TALVENOR_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
runs=${RUNS:-10}

# The command with its program made absolute when given by a relative path: each start runs in
# an empty folder of its own, so the program is found from the folder the script was started in.
absolute_command() {
    local program rest
    read -r program rest <<<"$1"
    [[ $program == */* && $program != /* ]] && program=$PWD/$program
    command -v "$program" >/dev/null || { echo "first_window.sh: no program $program" >&2; exit 1; }
    echo "$program${rest:+ $rest}"
}
declare -A absolute
for command in "$@"; do absolute[$command]=$(absolute_command "$command"); done

# Milliseconds from start to the window for command $1, started in folder $2.
one_start() {
    local start pid ms
    start=$(date +%s%N)
    (cd "$2" && exec $1 >/dev/null 2>&1) &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" --name '^TALVENOR$' >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window: $1" >&2; return 1; }
        sleep 0.005
    done
    ms=$((($(date +%s%N) - start) / 1000000))
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$ms"
}

# The commands take turns, so that a change in the machine's load falls on all of them alike.
declare -A times
for ((i = 0; i < runs; i++)); do
    for command in "$@"; do
        XDG_RUNTIME_DIR=$(mktemp -d)
        chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
        dir=$(mktemp -d)
        times[$command]+="$(one_start "${absolute[$command]}" "$dir") "
        rm -rf "$dir" "$XDG_RUNTIME_DIR"
    done
done
for command in "$@"; do
    sorted=($(printf '%s\n' ${times[$command]} | sort -n))
    echo "$command: median ${sorted[$((runs / 2))]} ms, fastest ${sorted[0]} ms over $runs starts"
done
