#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from a second start to the running copy's window taking the keyboard (the first FocusIn
# that window gets), under Xvfb; prints each run and the median.
# Usage: [RAISE_RUNS=N] raise_latency.sh EXE   (N runs, 20 when not given)
set -euo pipefail
source "$(dirname "$0")/../../tests/gui/lib/session.bash"
RUNS=${RAISE_RUNS:-20}
in_xvfb "$1"

start_past_intro
main=$MAIN
root=$(xwininfo -root | awk '/Window id:/ {print $4}')

times=()
for ((i = 1; i <= RUNS; i++)); do
    xdotool windowfocus --sync "$root"
    stamp=$WORK_DIR/focus-$i
    # xev flushes each event; the reader notes the moment the first FocusIn arrives.
    (xev -id "$main" -event focus | while read -r line; do
        if [[ $line == FocusIn* ]]; then
            echo "$EPOCHREALTIME" >"$stamp"
            break
        fi
    done) 2>/dev/null &
    watcher=$!
    sleep 0.3  # xev has selected its events
    start=$EPOCHREALTIME
    start_game
    second=$GAME_PID
    deadline=$((SECONDS + 10))
    until [ -s "$stamp" ]; do
        ((SECONDS < deadline)) || fail "run $i: the first copy did not come forward"
        sleep 0.001
    done
    wait_for_exit "$second"
    pkill -P "$watcher" xev 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    ms=$(awk -v a="$start" -v b="$(cat "$stamp")" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
    times+=("$ms")
    echo "run $i: $ms ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median of %d: %.1f ms (min %.1f, max %.1f)\n", NR, m, v[1], v[NR] }'
