#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-window cost of Talvenor under a private Xvfb, and of XBoard with GNU Chess beside it when
# they are installed (XBoard in a home folder of its own, see lib.bash): CPU of the program and
# of the X server while a held pawn circles 2,000 times (xdotool), per 1,000 moves and per frame
# drawn (frames counted by the X server's DAMAGE reports), the X server's share net of the same
# circle on a display with no client window; start to the first visible window and to the board
# drawn (the board's own region settled; median of 20); resident memory, CPU and wake-ups (context
# switches of all threads) at rest. Every figure is the median over the rounds with the least and
# greatest, and the machine's load beside it.
# Talvenor's music is switched off first. Runs alternate between the programs so that a change
# of machine load touches both alike.
#
#   bench/gui/run.sh [--install-xboard | --alone] [--drags N] [--starts N] [--moves N]
#                    [--rests N] TALVENOR FIRST_WINDOW
#
# TALVENOR is the game's executable, FIRST_WINDOW the timing helper built from first_window.c
# (frame_count, from frame_count.c, lies beside it).
# --install-xboard installs the Debian packages xboard and gnuchess first when they are missing;
# --alone leaves XBoard out even when it is installed.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

DRAGS=8
STARTS=20
MOVES=2000
RESTS=3
REST_SECONDS=20
INSTALL=0
ALONE=0
while [ $# -gt 0 ]; do
    case $1 in
        --install-xboard) INSTALL=1 ;;
        --alone) ALONE=1 ;;
        --drags) DRAGS=$2; shift ;;
        --starts) STARTS=$2; shift ;;
        --moves) MOVES=$2; shift ;;
        --rests) RESTS=$2; shift ;;
        -*) die "unknown option $1" ;;
        *) break ;;
    esac
    shift
done
[ $# -eq 2 ] || die "usage: run.sh [--install-xboard | --alone] [--drags N] [--starts N] [--moves N] [--rests N] TALVENOR FIRST_WINDOW"
TALVENOR=$(realpath "$1")
FIRST_WINDOW=$(realpath "$2")
[ -x "$TALVENOR" ] || die "no executable $TALVENOR"
[ -x "$FIRST_WINDOW" ] || die "no executable $FIRST_WINDOW"
FRAME_COUNT=$(dirname "$FIRST_WINDOW")/frame_count
[ -x "$FRAME_COUNT" ] || die "no executable $FRAME_COUNT"
for tool in Xvfb xdotool import awk; do
    command -v "$tool" >/dev/null || die "$tool is missing (tools/install-deps installs it)"
done

xboard_installed() { [ -x /usr/games/xboard ] && [ -x /usr/games/gnuchess ]; }
if ((INSTALL && !ALONE)) && ! xboard_installed; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xboard gnuchess
fi
PROGRAMS=(talvenor)
XBOARD=0
if ((ALONE)); then
    :
elif ! xboard_installed; then
    echo "XBoard or GNU Chess is not installed: Talvenor alone (--install-xboard adds them)."
elif ! private_home_works; then
    echo "XBoard left out: it would rewrite your ~/.xboardrc whatever HOME says, and no private" \
        "mount namespace (unshare --user --mount) can hide your home folder from it here."
else
    PROGRAMS+=(xboard)
    XBOARD=1
fi
have_xboard() { ((XBOARD)); }

RESULTS=$(mktemp -d)
trap 'stop_x; rm -rf "$RESULTS"' EXIT
echo "load at start: $(uptime | sed 's/.*load average/load average/')"

# ---- at rest: resident memory 2 s after start, CPU and wake-ups over the REST_SECONDS after ---
for ((i = 1; i <= RESTS; i++)); do
    for p in "${PROGRAMS[@]}"; do
        start_x
        "start_$p"
        sleep 2
        rss=$(awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' /proc/"$PROGRAM_PID"/status)
        engine=$(ps -o pid= --ppid "$PROGRAM_PID" | head -n1 | tr -d ' ' || true)
        a0=$(cpu_ns "$PROGRAM_PID")
        w0=$(wakeups "$PROGRAM_PID")
        e0=$([ -n "$engine" ] && cpu_ns "$engine" || echo 0)
        sleep "$REST_SECONDS"
        a1=$(cpu_ns "$PROGRAM_PID")
        w1=$(wakeups "$PROGRAM_PID")
        e1=$([ -n "$engine" ] && cpu_ns "$engine" || echo 0)
        echo "$rss $(((a1 - a0) / 1000000)) $((w1 - w0)) $(((e1 - e0) / 1000000)) $(load_now)" >>"$RESULTS/rest.$p"
        stop_x
    done
    echo "rest round $i of $RESTS done"
done

# ---- drags: a fresh X server and program for each run, and one with no client window ---------
for ((i = 1; i <= DRAGS; i++)); do
    for p in "${PROGRAMS[@]}"; do
        start_x
        "start_$p"
        drag_cost "$MOVES" >>"$RESULTS/drag.$p"
        stop_x
    done
    start_x
    bare_cost "$MOVES" >>"$RESULTS/drag.bare"
    stop_x
    echo "drag run $i of $DRAGS done"
done

# ---- start to first window: one X server, the programs in turn ---------------------------------
# The first window counts once it is mapped; "drawn" is when the board's own region (a row
# through each rank) first shows what it shows once the program has settled.
BOARD_talvenor=204,-520,384,384  # the client's board: (204, 28) under the menu bar, 8 x 48
# XBoard (Middling: squares of 49 pixels and their lines from (3, 89)) is read on its files a and
# b: a help box of its first start covers the middle of ranks 4 and 5, and comes later.
BOARD_xboard=3,89,98,400
first_window() {  # program, then first_window's own arguments
    local p=$1
    shift
    case $p in
        talvenor)
            # A runtime folder of its own each time: no lock left by the copy ended before.
            RUN=$((RUN + 1))
            mkdir -m 700 "$BENCH_DIR/run.$RUN"
            (cd "$(dirname "$TALVENOR")" && XDG_RUNTIME_DIR=$BENCH_DIR/run.$RUN \
                "$FIRST_WINDOW" "$@" -- "$TALVENOR") ;;
        xboard)
            # Its own copy of the timing tool: the build may lie in the home folder it cannot see.
            (exec_in_private_home "$BENCH_DIR/home" env PATH="$PATH:/usr/games" \
                "$BENCH_DIR/first_window" "$@" -- /usr/games/xboard -fcp gnuchess -size Middling) ;;
    esac
}
RUN=0
start_x
cp "$FIRST_WINDOW" "$BENCH_DIR/first_window"
board() { local v=BOARD_$1; echo "${!v}"; }
for p in "${PROGRAMS[@]}"; do first_window "$p" "$(board "$p")" "$BENCH_DIR/board.$p" --record >/dev/null; done
for ((i = 1; i <= STARTS; i++)); do
    for p in "${PROGRAMS[@]}"; do
        first_window "$p" "$(board "$p")" "$BENCH_DIR/board.$p" >"$BENCH_DIR/start"
        echo "$(cat "$BENCH_DIR/start") $(load_now)" >>"$RESULTS/start.$p"
    done
done
stop_x
echo "load at end: $(uptime | sed 's/.*load average/load average/')"

# ---- the table ---------------------------------------------------------------------------------
figure() { if [ -f "$RESULTS/$2" ]; then cut -d' ' -f"$1" "$RESULTS/$2" | spread; fi; }
# Column $1 of each line of file $2 less the same line's column $1 of file $3 (times $4 / column
# 3 of file $2 when $4 is given: per frame drawn).
net() {
    paste -d' ' "$RESULTS/$2" "$RESULTS/$3" | awk -v c="$1" -v k="${4:-}" '{
        n = NF / 2; d = $c - $(c + n)
        if (k != "") d = $3 > 0 ? d * k / $3 : 0
        printf "%.1f\n", d
    }' | spread
}
# The rounds' ratios Talvenor / XBoard of column $1 of file stem $2, paired in order.
ratios() {
    have_xboard || { echo "-"; return; }
    paste -d' ' "$RESULTS/$2.talvenor" "$RESULTS/$2.xboard" |
        awk -v c="$1" '{ n = NF / 2; if ($(c + n) > 0) printf "%.2f\n", $c / $(c + n) }' | spread
}
# The same for the X server's per-frame figure net of the bare arm.
net_ratios() {
    have_xboard || { echo "-"; return; }
    paste -d' ' "$RESULTS/drag.talvenor" "$RESULTS/drag.xboard" "$RESULTS/drag.bare" | awk -v k="$MOVES" '{
        t = ($2 - $14) * k / $3; x = ($8 - $14) * k / $9
        if (x > 0) printf "%.2f\n", t / x
    }' | spread
}
row() {  # label, Talvenor's figure, XBoard's, the ratio, the load column's file stem
    local lt lx
    lt=$(figure "$6" "$5.talvenor")
    lx=$(have_xboard && figure "$6" "$5.xboard" || true)
    printf "| %-50s | %-20s | %-20s | %-17s | %-15s | %-15s |\n" "$1" "$2" "${3:--}" "$4" "$lt" "${lx:--}"
}
echo
echo "$DRAGS drags of $MOVES moves, $STARTS starts and $RESTS rests of $REST_SECONDS s;" \
    "median (least-greatest); ratio = Talvenor / XBoard, round by round."
printf "| %-50s | %-20s | %-20s | %-17s | %-15s | %-15s |\n" "figure" "Talvenor" "XBoard" "ratio" \
    "load (Talvenor)" "load (XBoard)"
echo "|----------------------------------------------------|----------------------|----------------------|-------------------|-----------------|-----------------|"
x() { have_xboard && figure "$1" "$2.xboard" || true; }
row "drag: process CPU, ms per 1,000 moves" "$(figure 1 drag.talvenor)" "$(x 1 drag)" "$(ratios 1 drag)" drag 6
row "drag: process CPU, us per frame drawn" "$(figure 4 drag.talvenor)" "$(x 4 drag)" "$(ratios 4 drag)" drag 6
row "drag: frames drawn in $MOVES moves" "$(figure 3 drag.talvenor)" "$(x 3 drag)" "$(ratios 3 drag)" drag 6
row "drag: X server CPU, ms per 1,000 moves" "$(figure 2 drag.talvenor)" "$(x 2 drag)" "$(ratios 2 drag)" drag 6
row "drag: X server CPU net of no client, ms / 1,000 moves" "$(net 2 drag.talvenor drag.bare)" \
    "$(have_xboard && net 2 drag.xboard drag.bare || true)" "-" drag 6
row "drag: X server CPU net of no client, us per frame" "$(net 2 drag.talvenor drag.bare "$MOVES")" \
    "$(have_xboard && net 2 drag.xboard drag.bare "$MOVES" || true)" "$(net_ratios)" drag 6
row "start to first visible window (mapped), ms" "$(figure 1 start.talvenor)" "$(x 1 start)" "$(ratios 1 start)" start 5
row "start to the board drawn, ms" "$(figure 2 start.talvenor)" "$(x 2 start)" "$(ratios 2 start)" start 5
row "CPU used by the first window (mapped), ms" "$(figure 3 start.talvenor)" "$(x 3 start)" "$(ratios 3 start)" start 5
row "resident memory 2 s after start, MB" "$(figure 1 rest.talvenor)" "$(x 1 rest)" "$(ratios 1 rest)" rest 5
row "CPU over $REST_SECONDS s at rest, ms" "$(figure 2 rest.talvenor)" "$(x 2 rest)" "-" rest 5
row "wake-ups of all threads over $REST_SECONDS s at rest" "$(figure 3 rest.talvenor)" "$(x 3 rest)" "-" rest 5
echo "The same circle with no client window: X server CPU $(figure 2 drag.bare) ms per 1,000 moves" \
    "(load $(figure 6 drag.bare))."
have_xboard && echo "XBoard's engine (gnuchess) over the same $REST_SECONDS s at rest: $(figure 4 rest.xboard) ms"
exit 0
