#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The single-instance rule under faults, one row per scenario: the row prepares the private
# directory, the lock path or the start's environment, the game is started, and it must show a
# window (and a second start on the same display must bring it forward and exit 0), or end at
# once with one clear line and status 1. Rows that need root or a private mount say SKIP.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

BASE_DIR=$(mktemp -d)
trap 'end_session; rm -rf "$BASE_DIR"' EXIT
UID_NOW=$(id -u)

# The stem of the lock and socket names: talvenor-<FNV-1a of the lock name>@<display>.
fnv1a() {
    local s=$1 h=2166136261 i c
    for ((i = 0; i < ${#s}; i++)); do
        printf -v c '%d' "'${s:i:1}"
        h=$(((h ^ c) * 16777619 & 0xFFFFFFFF))
    done
    printf '%08x' "$h"
}
STEM="talvenor-$(fnv1a "TALVENORClass-8f2c41d7-6b3e-4a95-b07d-c3e9528a16f4")@${DISPLAY%.0}"

# A fresh private runtime directory, temporary directory and cache for every row.
fresh_dirs() {
    local row=$BASE_DIR/$1
    mkdir -p "$row/run" "$row/tmp" "$row/cache"
    chmod 700 "$row/run"
    export XDG_RUNTIME_DIR=$row/run TMPDIR=$row/tmp XDG_CACHE_HOME=$row/cache
    LOCK=$XDG_RUNTIME_DIR/$STEM.lock
    OWN_TMP=$TMPDIR/talvenor-$UID_NOW
    PREFIX=() SECOND=()
}

end_games() {
    local pid
    for pid in "${GAME_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    for pid in "${GAME_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    GAME_PIDS=()
}

skip() {
    echo "SKIP: $ROW: $*"
    SKIPPED=1
}

# Each prepare_<row> sets up the row; PREFIX is the start's command prefix, SECOND the second
# start's (PREFIX when empty). Each check_<row>, when there is one, looks at the result.
prepare_plain() { :; }
check_plain() { [ -f "$LOCK" ] || fail "no lock file at $LOCK"; }

# The lock cannot be created: the runtime directory is a read-only file system.
prepare_read_only_dir() {
    unshare -m true 2>/dev/null || { skip "no private mount namespace"; return; }
    PREFIX=(unshare -m sh -c 'mount -t tmpfs -o ro,mode=700 none "$XDG_RUNTIME_DIR" && exec "$0"')
}
check_read_only_dir() {
    grep -q "cannot take the single-instance lock (open $LOCK: Read-only file system); starting without it" "$GAME_LOG" ||
        fail "no line about the lock: $(cat "$GAME_LOG")"
}

# The runtime directory is a tmpfs with no room for another file: its one free inode goes to the
# lock, so the socket cannot be made beside it. The socket goes to the temporary candidate, said
# on stderr, and a second start (in the same mount namespace) finds it there.
prepare_full_runtime_dir() {
    unshare -m true 2>/dev/null || { skip "no private mount namespace"; return; }
    PREFIX=(unshare -m sh -c 'mount -t tmpfs -o nr_inodes=2,mode=700 none "$XDG_RUNTIME_DIR" && exec "$0"')
    SECOND=(in_first_namespace)
}
in_first_namespace() { nsenter -t "$FIRST" -m -w"$PWD" "$@"; }
check_full_runtime_dir() {
    local first_log=$WORK_DIR/game-0.log
    grep -qxF "talvenor: cannot make the single-instance socket $XDG_RUNTIME_DIR/$STEM.sock (No space left on device); listening at $OWN_TMP/$STEM.sock instead" "$first_log" ||
        fail "no line about the socket: $(cat "$first_log")"
    [ -S "$OWN_TMP/$STEM.sock" ] || fail "no socket in $OWN_TMP"
    # The second start reached the first (it says nothing then), not waited and given up.
    [ ! -s "$WORK_DIR/game-1.log" ] || fail "the second start said: $(cat "$WORK_DIR/game-1.log")"
}

prepare_empty_lock() { : >"$LOCK"; }
prepare_random_lock() { head -c 64 /dev/urandom >"$LOCK"; }
prepare_non_numeric_lock() { printf 'abc\ntalvenor\n\n' >"$LOCK"; }
prepare_other_host_lock() { printf '1\ntalvenor\nelsewhere.example\n' >"$LOCK"; }
prepare_directory_lock() { mkdir -p "$LOCK/inside"; }
prepare_dangling_link_lock() { ln -s "$BASE_DIR/nothing" "$LOCK"; }
prepare_fifo_lock() { mkfifo "$LOCK"; }
check_repaired() { [ -f "$LOCK" ] && [ ! -L "$LOCK" ] || fail "no regular lock file at $LOCK"; }
check_empty_lock() { check_repaired; }
check_random_lock() { check_repaired; }
check_non_numeric_lock() { check_repaired; }
check_other_host_lock() { check_repaired; }
check_directory_lock() { check_repaired; }
check_dangling_link_lock() {
    check_repaired
    [ ! -e "$BASE_DIR/nothing" ] || fail "the link was followed"
}
check_fifo_lock() { check_repaired; }

# Descriptor exhaustion: 1,050 connections held open against a game limited to 64 descriptors.
prepare_held_connections() { PREFIX=(bash -c 'ulimit -n 64 && exec "$0"'); }
check_held_connections() {
    local sock=$XDG_RUNTIME_DIR/$STEM.sock held=$WORK_DIR/held
    (ulimit -n 4096 && exec perl -MIO::Socket::UNIX -e '
        my ($path, $n) = @ARGV;
        my @held;
        for (1 .. $n) { my $s = IO::Socket::UNIX->new(Peer => $path) or next; push @held, $s; }
        $| = 1;
        print scalar(@held), "\n";
        sleep 60;' "$sock" 1050 >"$held") &
    local holder=$!
    wait_until "the connections to be made" test -s "$held"
    (($(cat "$held") == 1050)) || fail "only $(cat "$held") connections were made"
    [ -S "$sock" ] || fail "the socket is gone"
    expect_raise "$FIRST" "$FIRST_MAIN"
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    expect_raise "$FIRST" "$FIRST_MAIN"
}

# A socket deleted under the running game (a cleaner, a person) is made again.
prepare_socket_removed() { :; }
check_socket_removed() {
    rm -f "$XDG_RUNTIME_DIR/$STEM.sock"
    expect_raise "$FIRST" "$FIRST_MAIN"
    [ -S "$XDG_RUNTIME_DIR/$STEM.sock" ] || fail "the socket was not made again"
}

prepare_bad_display() { PREFIX=(env DISPLAY=:229); }
prepare_no_display_alone() { PREFIX=(env -u DISPLAY); }
# From a shell without a display, a second start still brings the first window forward.
prepare_no_display_second() { SECOND=(env -u DISPLAY); }

# The runtime directory is too long for a socket path: a short private one is used instead.
prepare_long_runtime_dir() {
    export XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR/$(printf 'r%.0s' {1..100})
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
check_long_runtime_dir() {
    [ -S "$OWN_TMP/$STEM.sock" ] || fail "no socket in $OWN_TMP"
    # The sound client library keeps a folder of its own there ("pulse"), whatever the game does.
    [ -z "$(ls -A "$XDG_RUNTIME_DIR" | grep -vx pulse)" ] || fail "files in the long runtime directory"
}

# Someone else made the temporary candidate first: the cache one is used, and said.
prepare_tmp_open_to_all() {
    PREFIX=(env -u XDG_RUNTIME_DIR)
    mkdir -m 777 "$OWN_TMP"
}
prepare_tmp_a_link() {
    PREFIX=(env -u XDG_RUNTIME_DIR)
    mkdir -m 700 "$BASE_DIR/planted"
    ln -s "$BASE_DIR/planted" "$OWN_TMP"
}
prepare_tmp_a_file() {
    PREFIX=(env -u XDG_RUNTIME_DIR)
    : >"$OWN_TMP"
}
prepare_tmp_someone_elses() {
    ((UID_NOW == 0)) || { skip "needs root to make a directory someone else owns"; return; }
    PREFIX=(env -u XDG_RUNTIME_DIR)
    mkdir -m 700 "$OWN_TMP"
    chown 65534:65534 "$OWN_TMP"
}
check_cache_used() {
    [ -S "$XDG_CACHE_HOME/talvenor/$STEM.sock" ] || fail "no socket in the cache directory"
    grep -q "passed over $OWN_TMP" "$GAME_LOG" || fail "the passed-over directory is not said"
}
check_tmp_open_to_all() { check_cache_used; }
check_tmp_a_link() {
    check_cache_used
    [ -z "$(ls -A "$BASE_DIR/planted")" ] || fail "files in the planted directory"
}
check_tmp_a_file() { check_cache_used; }
check_tmp_someone_elses() { check_cache_used; }

# Without XDG_RUNTIME_DIR, Qt neither warns nor makes a runtime directory of its own.
prepare_no_runtime_dir() { PREFIX=(env -u XDG_RUNTIME_DIR); }
check_no_runtime_dir() {
    ! grep -q "XDG_RUNTIME_DIR" "$GAME_LOG" || fail "Qt warned: $(cat "$GAME_LOG")"
    [ ! -e "$TMPDIR/runtime-$(id -un)" ] || fail "Qt made $TMPDIR/runtime-$(id -un)"
}

# A copy on another display is another copy; ":N.0" is the same display as ":N".
prepare_other_display() { SECOND=(env "DISPLAY=$DISPLAY.0"); }
check_other_display() {
    start_x_server 1024x768
    local other=$X_DISPLAY
    start_game env "DISPLAY=$other"
    DISPLAY=$other wait_for_main_window "$GAME_PID" >/dev/null
    kill -9 "$GAME_PID"
    kill "${X_PIDS[-1]}"
    wait "${X_PIDS[-1]}" 2>/dev/null || true
}

# Ten starts at once: one window, nine starts that end with status 0.
prepare_ten_at_once() { :; }
check_ten_at_once() {
    local pids=() pid i shown
    end_games
    for i in $(seq 10); do
        start_game
        pids+=("$GAME_PID")
    done
    nine_ended() {
        local pid ended=0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || ended=$((ended + 1)); done
        SEEN="$ended of ten starts ended"
        ((ended == 9))
    }
    wait_until "nine of ten starts to end" nine_ended
    shown=0
    for pid in "${pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            wait_for_main_window "$pid" >/dev/null
            shown=$((shown + 1))
        else
            wait_for_exit "$pid"
            ((EXIT_CODE == 0)) || fail "a later start exited with $EXIT_CODE"
        fi
    done
    ((shown == 1)) || fail "$shown copies show a window"
}

# Under a window manager, a minimized first copy is restored and activated by a start from a
# shell without a display. (Last: the window manager stays for the rest of the session.)
prepare_minimized_under_wm() { start_window_manager; }
check_minimized_under_wm() {
    local intro
    intro=$(wait_for_dialog "$FIRST" "$FIRST_MAIN")
    keys_to "$intro" Return
    wait_until_gone "$intro"
    xdotool windowminimize --sync "$FIRST_MAIN"
    expect_raise "$FIRST" "$FIRST_MAIN" env -u DISPLAY
    restored_and_active() {
        SEEN="the active window $(xdotool getactivewindow 2>/dev/null)"
        xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$FIRST_MAIN" &&
            [ "$(xdotool getactivewindow 2>/dev/null)" = "$FIRST_MAIN" ]
    }
    wait_until "the minimized window restored and activated" restored_and_active
}

# row                  expect: window (then a raise), alone (a window, no lock), or the line
ROWS=(
    "plain                window"
    "read_only_dir        alone"
    "full_runtime_dir     window"
    "empty_lock           window"
    "random_lock          window"
    "non_numeric_lock     window"
    "other_host_lock      window"
    "directory_lock       window"
    "dangling_link_lock   window"
    "fifo_lock            window"
    "held_connections     window"
    "socket_removed       window"
    "bad_display          talvenor: cannot open display \":229\""
    "no_display_alone     talvenor: cannot open display (DISPLAY is not set)"
    "no_display_second    window"
    "long_runtime_dir     window"
    "tmp_open_to_all      window"
    "tmp_a_link           window"
    "tmp_a_file           window"
    "tmp_someone_elses    window"
    "no_runtime_dir       window"
    "other_display        window"
    "ten_at_once          window"
    "minimized_under_wm   window"
)

passed=0 skipped=0
for line in "${ROWS[@]}"; do
    read -r ROW expect <<<"$line"
    SKIPPED=0
    fresh_dirs "$ROW"
    "prepare_$ROW"
    if ((SKIPPED)); then
        skipped=$((skipped + 1))
        continue
    fi
    start_game "${PREFIX[@]}"
    case $expect in
    window | alone)
        FIRST=$GAME_PID
        FIRST_MAIN=$(wait_for_main_window "$FIRST")
        if [ "$expect" = window ]; then
            if ((${#SECOND[@]})); then
                expect_raise "$FIRST" "$FIRST_MAIN" "${SECOND[@]}"
            else
                expect_raise "$FIRST" "$FIRST_MAIN" "${PREFIX[@]}"
            fi
        fi
        ;;
    *)
        wait_for_exit "$GAME_PID" 10
        ((EXIT_CODE == 1)) || fail "$ROW: exit status $EXIT_CODE, not 1"
        [ "$(cat "$GAME_LOG")" = "$expect" ] || fail "$ROW: said \"$(cat "$GAME_LOG")\""
        ;;
    esac
    if declare -F "check_$ROW" >/dev/null; then "check_$ROW"; fi
    end_games
    echo "ok: $ROW"
    passed=$((passed + 1))
done
echo "PASS: $passed single-instance fault rows ($skipped skipped)"
