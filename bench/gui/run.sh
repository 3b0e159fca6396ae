#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-window cost of Talvenor under a private Xvfb, and of XBoard with GNU Chess beside it when
# they are installed (XBoard in a home folder of its own, see lib.bash): CPU of the program and
# of the X server while a held pawn circles 2,000 times (xdotool), start to first visible window
# (median of 20), resident memory and CPU at idle.
# Talvenor's music is switched off first. Runs alternate between the programs so that a change
# of machine load touches both alike.
#
#   bench/gui/run.sh [--install-xboard | --alone] [--drags N] [--starts N] [--moves N]
#                    TALVENOR FIRST_WINDOW
#
# TALVENOR is the game's executable, FIRST_WINDOW the timing helper built from first_window.c.
# --install-xboard installs the Debian packages xboard and gnuchess first when they are missing;
# --alone leaves XBoard out even when it is installed.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

DRAGS=8
STARTS=20
MOVES=2000
INSTALL=0
ALONE=0
while [ $# -gt 0 ]; do
    case $1 in
        --install-xboard) INSTALL=1 ;;
        --alone) ALONE=1 ;;
        --drags) DRAGS=$2; shift ;;
        --starts) STARTS=$2; shift ;;
        --moves) MOVES=$2; shift ;;
        -*) die "unknown option $1" ;;
        *) break ;;
    esac
    shift
done
[ $# -eq 2 ] || die "usage: run.sh [--install-xboard | --alone] [--drags N] [--starts N] [--moves N] TALVENOR FIRST_WINDOW"
TALVENOR=$(realpath "$1")
FIRST_WINDOW=$(realpath "$2")
[ -x "$TALVENOR" ] || die "no executable $TALVENOR"
[ -x "$FIRST_WINDOW" ] || die "no executable $FIRST_WINDOW"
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

# ---- idle: resident memory 2 s after start, CPU over the 10 s that follow ----------------------
for p in "${PROGRAMS[@]}"; do
    start_x
    "start_$p"
    sleep 2
    awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' /proc/"$PROGRAM_PID"/status >"$RESULTS/rss.$p"
    engine=$(ps -o pid= --ppid "$PROGRAM_PID" | head -n1 | tr -d ' ' || true)
    a0=$(cpu_ns "$PROGRAM_PID")
    e0=$([ -n "$engine" ] && cpu_ns "$engine" || echo 0)
    sleep 10
    a1=$(cpu_ns "$PROGRAM_PID")
    e1=$([ -n "$engine" ] && cpu_ns "$engine" || echo 0)
    echo "$(((a1 - a0) / 1000000)) $(((e1 - e0) / 1000000))" >"$RESULTS/idle.$p"
    stop_x
done

# ---- drags: a fresh X server and program for each run ------------------------------------------
for ((i = 1; i <= DRAGS; i++)); do
    for p in "${PROGRAMS[@]}"; do
        start_x
        "start_$p"
        drag_cost "$MOVES" >>"$RESULTS/drag.$p"
        stop_x
    done
    echo "drag run $i of $DRAGS done"
done

# ---- start to first window: one X server, the programs in turn ---------------------------------
# The first window counts once it is mapped; "drawn" is when screen row 100 (the board's first
# row of pieces in both) first shows what it shows once the program has settled.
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
for p in "${PROGRAMS[@]}"; do first_window "$p" 100 "$BENCH_DIR/row.$p" --record >/dev/null; done
for ((i = 1; i <= STARTS; i++)); do
    for p in "${PROGRAMS[@]}"; do first_window "$p" 100 "$BENCH_DIR/row.$p" >>"$RESULTS/start.$p"; done
done
stop_x
echo "load at end: $(uptime | sed 's/.*load average/load average/')"

# ---- the table ---------------------------------------------------------------------------------
figure() { if [ -f "$RESULTS/$2" ]; then cut -d' ' -f"$1" "$RESULTS/$2" | median; fi; }
row() {  # label, column, file stem
    local t x
    t=$(figure "$2" "$3.talvenor")
    x=$(have_xboard && figure "$2" "$3.xboard" || true)
    printf "| %-52s | %9s | %9s | %5s |\n" "$1" "$t" "${x:--}" "$(ratio "$t" "$x")"
}
echo
echo "Medians of $DRAGS drags of $MOVES moves and $STARTS starts; ratio = Talvenor / XBoard."
printf "| %-52s | %9s | %9s | %5s |\n" "figure" "Talvenor" "XBoard" "ratio"
echo "|------------------------------------------------------|-----------|-----------|-------|"
row "drag: process CPU, ms per 1,000 moves" 1 drag
row "drag: X server CPU, ms per 1,000 moves" 2 drag
row "start to first visible window (mapped), ms" 1 start
row "start to the board drawn, ms" 2 start
row "CPU used by the first window (mapped), ms" 3 start
row "resident memory 2 s after start, MB" 1 rss
row "CPU over 10 s idle, ms" 1 idle
have_xboard && echo "XBoard's engine (gnuchess) over the same 10 s: $(figure 2 idle.xboard) ms"
exit 0
