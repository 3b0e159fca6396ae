#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under resource limits, one row per limit: each start ends within seconds with one line
# naming what it lacks and status 1, or shows a window that works (the start-up screen closes on
# Return, Ctrl+Q asks, Yes ends it with status 0); never a hang. Every descriptor above 2 is
# closed first, so that the open-file limit is the game's alone. The thread rows preload a library under which
# pthread_create fails, as it does when no stack fits or no thread is left: from the start, or
# once the start-up screen shows (painting the dialogs that follow must need no new thread).
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

FAIL_THREADS_LIB=$(realpath "$(dirname "$EXE")/../tests/libfail_threads.so")
[ -f "$FAIL_THREADS_LIB" ] || fail "no $FAIL_THREADS_LIB (the fail_threads target)"
SANITIZED=""
ldd "$EXE" | grep -q libasan && SANITIZED=1

# Sets PREFIX, the command that starts the game under the row's limit: v=N (ulimit -v N), n=N
# (ulimit -n N, soft and hard), Sn=N (the soft limit alone), threads=all|attr, or later=all|attr
# (threads fail once the file $LATER exists, made when the start-up screen shows).
limit_prefix() {
    local kind=${1%%=*} value=${1#*=}
    local close_all='for fd in /proc/$$/fd/*; do n=${fd##*/}; ((n > 2)) && eval "exec $n>&-"; done'
    LATER=""
    case $kind in
    v | n | Sn) PREFIX=(bash -c "$close_all; ulimit -$kind $value && exec \"\$0\"") ;;
    threads | later)
        PREFIX=(env "LD_PRELOAD=$FAIL_THREADS_LIB" "FAIL_THREADS=$value"
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
        if [ "$kind" = later ]; then
            LATER=$WORK_DIR/$ROW.later
            PREFIX+=("FAIL_THREADS_ONCE=$LATER")
        fi
        ;;
    *) fail "unknown limit $1" ;;
    esac
}

# Why the sanitized game cannot start under limit $1 at all, before its own code runs; fails (no
# reason) when it can.
sanitizer_cannot() {
    case $1 in
    v=*) echo "AddressSanitizer reserves terabytes of address space for its shadow memory, so no" \
        "ulimit -v leaves the sanitized game room to start" ;;
    n=4) echo "UndefinedBehaviorSanitizer's type check reads memory through a pipe, which one" \
        "free descriptor cannot make: it fails on a static constructor before main" ;;
    *) return 1 ;;
    esac
}

# The window works: its start-up screen closes, Ctrl+Q asks, and Yes ends the game with 0.
expect_working_window() {
    local main intro question
    main=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$main")
    [ -z "$LATER" ] || : >"$LATER"
    keys_to "$intro" Return
    wait_until_gone "$intro"
    keys_to "$main" ctrl+q
    question=$(wait_for_dialog "$GAME_PID" "$main")
    keys_to "$question" alt+y
    wait_for_exit "$GAME_PID"
    ((EXIT_CODE == 0)) || fail "$ROW: the game ended with $EXIT_CODE after Yes"
}

ADDRESS="talvenor: too little address space: the limit (ulimit -v) is"
FILES="talvenor: too few open files: the limit (ulimit -n) is"
THREAD="talvenor: cannot start a thread the window needs (Resource temporarily unavailable)"

# row                limit          expect: works, or the one line said
ROWS=(
    "address_100000     v=100000       $ADDRESS 100000 kB and the game needs 250000 kB"
    "address_200000     v=200000       $ADDRESS 200000 kB and the game needs 250000 kB"
    "address_250000     v=250000       works"
    "address_300000     v=300000       works"
    "address_350000     v=350000       works"
    "files_4            n=4            $FILES 4 and the game needs 64"
    "files_6            n=6            $FILES 6 and the game needs 64"
    "files_8            n=8            $FILES 8 and the game needs 64"
    "files_10           n=10           $FILES 10 and the game needs 64"
    "files_12           n=12           $FILES 12 and the game needs 64"
    "files_14           n=14           $FILES 14 and the game needs 64"
    "files_16           n=16           $FILES 16 and the game needs 64"
    "files_64           n=64           works"
    "files_soft_10      Sn=10          works"
    "no_qt_thread       threads=attr   $THREAD"
    "no_thread          threads=all    $THREAD"
    "no_thread_later    later=all      works"
)

passed=0 skipped=0
for line in "${ROWS[@]}"; do
    read -r ROW limit expect <<<"$line"
    if [ -n "$SANITIZED" ] && why=$(sanitizer_cannot "$limit"); then
        echo "SKIP: $ROW: $why"
        skipped=$((skipped + 1))
        continue
    fi
    limit_prefix "$limit"
    start_game "${PREFIX[@]}"
    if [ "$expect" = works ]; then
        expect_working_window
    else
        wait_for_exit "$GAME_PID" 10
        ((EXIT_CODE == 1)) || fail "$ROW: exit status $EXIT_CODE, not 1: $(cat "$GAME_LOG")"
        [ "$(cat "$GAME_LOG")" = "$expect" ] || fail "$ROW: said \"$(cat "$GAME_LOG")\""
    fi
    echo "ok: $ROW"
    passed=$((passed + 1))
done
echo "PASS: $passed limit rows ($skipped skipped)"
