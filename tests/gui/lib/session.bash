# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: a private X server, the game started from its own folder,
# waiting for its windows, keys, and resources read out of the art pack.

# Re-runs the calling script under its own Xvfb screen (once; kept from resetting, which refuses
# connections for a moment, whenever its last client leaves), then prepares the session:
# a private runtime directory (so the single-instance lock is this test's own) and the game's
# folder as the working directory. $1: the path of the game executable. SCREEN_SIZE, when set,
# is the screen's "WIDTHxHEIGHT" (1024x768); the pointer rests near its bottom right corner, at
# REST_X, REST_Y.
in_xvfb() {
    EXE=$(realpath "$1")
    if [ -z "${TALVENOR_IN_XVFB:-}" ]; then
        export TALVENOR_IN_XVFB=1
        exec xvfb-run -a -s "-screen 0 ${SCREEN_SIZE:-1024x768}x24 -noreset" bash "$0" "$EXE"
    fi
    RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$RUNTIME_DIR"
    export XDG_RUNTIME_DIR=$RUNTIME_DIR
    WORK_DIR=$(mktemp -d)
    GAME_PIDS=()
    trap end_session EXIT
    cd "$(dirname "$EXE")" || exit 1
    local size=${SCREEN_SIZE:-1024x768}
    REST_X=$((${size%x*} - 24))
    REST_Y=$((${size#*x} - 18))
    xdotool mousemove "$REST_X" "$REST_Y"  # keep the pointer off every window
}

end_session() {
    local pid
    for pid in "${GAME_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    [ -n "${KEEP_SHOTS:-}" ] && cp -r "$WORK_DIR" "$KEEP_SHOTS"
    rm -rf "$RUNTIME_DIR" "$WORK_DIR" "${WL_DIR:-}"
}

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$WORK_DIR"/game-*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Starts a copy of the game in the background, through the command prefix $@ when given (env,
# a wrapper that execs the rest); sets GAME_PID and GAME_LOG (its stdout and stderr). With
# GAME_LOCALE set (say tr_TR.UTF-8) the game runs in that locale, its texts kept English
# (LANGUAGE=en) so that the test finds its captions and keys (translated_window.sh tries the
# translations); the test's own tools stay in their locale.
start_game() {
    GAME_LOG="$WORK_DIR/game-${#GAME_PIDS[@]}.log"
    if [ -n "${GAME_LOCALE:-}" ]; then
        local installed=${GAME_LOCALE,,}
        locale -a | grep -qix "${installed/utf-8/utf8}" ||
            fail "the locale $GAME_LOCALE is not installed (tools/install-deps makes it)"
        set -- env LANG="$GAME_LOCALE" LC_ALL="$GAME_LOCALE" LANGUAGE=en "$@"
    fi
    "$@" ./"$(basename "$EXE")" >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
}

# The visible X11 windows of process $1.
x11_windows() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

# Expects the later copy $1 to end with status 0 within 5 s, never showing a window (as command
# $2 PID lists them).
expect_quiet_exit() {
    local deadline=$((SECONDS + 5))
    while kill -0 "$1" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the second copy still runs after 5 s"
        [ -z "$("$2" "$1")" ] || fail "the second copy shows a window"
        sleep 0.02
    done
    wait_for_exit "$1"
    ((EXIT_CODE == 0)) || fail "the second copy exited with $EXIT_CODE"
}

# Starts another copy (through the prefix $3...) while process $1 with main window $2 runs, and
# expects it to end with status 0 within 5 s, never showing a window, and $1 to have the focus.
expect_raise() {
    local first=$1 first_main=$2 second deadline root focus
    shift 2
    # Take the keyboard away from the first copy so that its coming forward can be seen.
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    xdotool windowfocus --sync "$root"
    start_game "$@"
    second=$GAME_PID
    expect_quiet_exit "$second" x11_windows
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    deadline=$((SECONDS + 3))
    until focus=$(xdotool getwindowfocus) &&
        { [ "$focus" = "$first_main" ] || xdotool search --pid "$first" 2>/dev/null | grep -qx "$focus"; }; do
        ((SECONDS < deadline)) || fail "the first copy did not come forward (focus on $focus)"
        sleep 0.1
    done
}

# Prints the id of the visible main window of process $1, waiting up to $2 seconds (10).
wait_for_main_window() {
    local pid=$1 deadline=$((SECONDS + ${2:-10})) wid
    while ((SECONDS < deadline)); do
        kill -0 "$pid" 2>/dev/null || fail "process $pid ended before showing its window"
        wid=$(xdotool search --onlyvisible --pid "$pid" --name '^TALVENOR$' 2>/dev/null | head -n1) || true
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    fail "no TALVENOR window from process $pid"
}

# Prints the ids of the visible windows of process $1 other than window $2 (its main window).
other_windows() {
    local inner
    # The main window's own native parts (its client area, its menu bar) are windows too.
    inner=$(inner_windows "$2")
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$2" | grep -vxF "${inner:-none}" || true
}

# The ids (decimal, as xdotool prints them) of the windows inside window $1.
inner_windows() {
    local w
    for w in $(xwininfo -tree -id "$1" 2>/dev/null | awk '$1 ~ /^0x[0-9a-f]+$/ && NR > 5 { print $1 }'); do
        printf '%d\n' "$w"
    done
}

# Waits up to $3 seconds (5) until process $1 shows a window besides $2; prints its id.
wait_for_dialog() {
    local deadline=$((SECONDS + ${3:-5})) wid
    while ((SECONDS < deadline)); do
        wid=$(other_windows "$1" "$2" | head -n1)
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    fail "process $1 shows no dialog"
}

# Waits up to $2 seconds (5) until window $1 is no longer visible.
wait_until_gone() {
    local deadline=$((SECONDS + ${2:-5}))
    while ((SECONDS < deadline)); do
        xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 is still shown"
}

# Gives window $1 the keyboard and types the keys $2...
keys_to() {
    local wid=$1
    shift
    xdotool windowfocus --sync "$wid"
    xdotool key --delay 120 "$@"
}

# Waits up to $2 seconds (5) for process $1, a child of this shell, to end; sets EXIT_CODE.
# (Not for $(...): only this shell can collect the exit code.)
wait_for_exit() {
    local pid=$1 deadline=$((SECONDS + ${2:-5}))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "process $pid still runs after ${2:-5} s"
        sleep 0.05
    done
    EXIT_CODE=0
    wait "$pid" || EXIT_CODE=$?
}

# A little-endian 32-bit number at byte offset $2 of file $1.
u32_at() {
    od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '
}

# $3 bytes from byte offset $2 of file $1.
bytes_at() {
    dd if="$1" iflag=skip_bytes,count_bytes skip="$2" count="$3" bs=65536 status=none
}

# Copies each resource named in $3... (any case) out of the art pack $1 into folder $2 as
# <name>.bmp, in one pass over the pack.
extract_resources() {
    local pack=$1 dir=$2 off=8 count n name size i want
    shift 2
    [ "$(head -c 4 "$pack")" = "TVPK" ] || fail "$pack is not an art pack"
    count=$(u32_at "$pack" 4)
    for ((i = 0; i < count; i++)); do
        n=$(u32_at "$pack" "$off")
        name=$(bytes_at "$pack" $((off + 4)) "$n")
        off=$((off + 4 + n))
        size=$(u32_at "$pack" "$off")
        off=$((off + 4))
        for want in "$@"; do
            [ "${name,,}" = "${want,,}" ] && bytes_at "$pack" "$off" "$size" >"$dir/$want.bmp"
        done
        off=$((off + size))
    done
    for want in "$@"; do [ -s "$dir/$want.bmp" ] || fail "no resource $want in $pack"; done
}

# Copies the resource named $2 (any case) out of the art pack $1 into file $3.
extract_resource() {
    local dir
    dir=$(mktemp -d -p "$WORK_DIR")
    extract_resources "$1" "$dir" "$2"
    mv "$dir/$2.bmp" "$3"
    rmdir "$dir"
}

# Writes the plain tiles WhiteTile.png and BlackTile.png into $WORK_DIR from the game's art pack.
extract_plain_tiles() {
    local pack tile
    pack=$(dirname "$EXE")/../art/talvenor.pak
    [ -f "$pack" ] || fail "no art pack at $pack"
    for tile in WhiteTile BlackTile; do
        extract_resource "$pack" "$tile" "$WORK_DIR/$tile.bmp"
        convert "$WORK_DIR/$tile.bmp" "$WORK_DIR/$tile.png"
    done
}

# Starts the game, waits for its window and closes the start-up screen with Return;
# sets MAIN to the main window.
start_past_intro() {
    local intro
    start_game
    MAIN=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$MAIN")
    keys_to "$intro" Return
    wait_until_gone "$intro"
}

# Opens the menu of main window $1 with Alt+$2, chooses the item whose mnemonic is $3 and
# answers its question Yes.
menu_command_yes() {
    local question
    keys_to "$1" "alt+$2"
    sleep 0.3
    xdotool key --delay 120 "$3"
    question=$(wait_for_dialog "$GAME_PID" "$1")
    keys_to "$question" alt+y
    wait_until_gone "$question"
    sleep 0.5
}

# Starts openbox on this test's display and waits until it manages windows.
start_window_manager() {
    local deadline=$((SECONDS + 10))
    command -v openbox >/dev/null || fail "openbox is not installed"
    openbox --sm-disable >"$WORK_DIR/openbox.log" 2>&1 &
    GAME_PIDS+=("$!")
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        ((SECONDS < deadline)) || fail "openbox did not start"
        sleep 0.1
    done
}

# Sets CLIENT_X and CLIENT_Y to the screen corner of main window $1's 794 x 548 client area (the
# bottom of the window; the menu bar sits above it).
locate_client() {
    local x y w h
    read -r x y w h <<<"$(window_geometry "$1")"
    ((w == 794 && h > 548)) || fail "main window is ${w}x${h}"
    CLIENT_X=$x
    CLIENT_Y=$((y + h - 548))
}

# Prints "x y width height" of window $1 inside its frame, in screen pixels (xdotool's geometry
# is off by the frame under a reparenting window manager).
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# Prints the screen point of the centre of square $1 (after locate_client).
square_centre() {
    echo "$((CLIENT_X + 204 + 48 * ($1 % 8) + 24)) $((CLIENT_Y + 28 + 48 * ($1 / 8) + 24))"
}

# Prints in how many pixels square $1 of screenshot $2 differs from the better matching plain
# tile (after extract_plain_tiles and locate_client).
tile_difference() {
    local x=$((CLIENT_X + 204 + 48 * ($1 % 8))) y=$((CLIENT_Y + 28 + 48 * ($1 / 8))) best=999999 tile diff
    convert "$2" -crop "48x48+$x+$y" +repage "$WORK_DIR/square.png"
    for tile in WhiteTile BlackTile; do
        diff=$(compare -metric AE "$WORK_DIR/$tile.png" "$WORK_DIR/square.png" null: 2>&1 || true)
        diff=${diff%% *}
        ((diff < best)) && best=$diff
    done
    echo "$best"
}

# Writes $WORK_DIR/want-$1.png: square $1 of the empty board ($WORK_DIR/board.png, from the
# resource ChessBoard) with the piece of image resource $2 and mask resource $3 (extracted into
# $WORK_DIR) centred on it: AND the mask, XOR the image.
expected_square() {
    local s=$1 w h
    read -r w h <<<"$(identify -format '%w %h' "$WORK_DIR/$2.bmp")"
    local at="+$(((48 - w) / 2))+$(((48 - h) / 2))"
    convert "$WORK_DIR/board.png" -crop "48x48+$((204 + 48 * (s % 8)))+$((28 + 48 * (s / 8)))" +repage \
        "$WORK_DIR/$3.bmp" -geometry "$at" -compose Multiply -composite \
        "$WORK_DIR/$2.bmp" -geometry "$at" -compose Difference -composite "$WORK_DIR/want-$s.png"
}

# Prints in how many pixels square $1 of screenshot $2 differs from $WORK_DIR/want-$1.png
# (after locate_client).
square_mismatch() {
    local x=$((CLIENT_X + 204 + 48 * ($1 % 8))) y=$((CLIENT_Y + 28 + 48 * ($1 / 8))) diff
    convert "$2" -crop "48x48+$x+$y" +repage "$WORK_DIR/square.png"
    diff=$(compare -metric AE "$WORK_DIR/want-$1.png" "$WORK_DIR/square.png" null: 2>&1 || true)
    echo "${diff%% *}"
}

# Drags whatever stands on square $1 to square $2 in three steps (after locate_client), pausing
# $3 seconds (0.03) at the press, between the steps and at the release, and waits for nothing.
quick_drag() {
    local fx fy tx ty i pause=${3:-0.03}
    read -r fx fy <<<"$(square_centre "$1")"
    read -r tx ty <<<"$(square_centre "$2")"
    xdotool mousemove "$fx" "$fy" sleep "$pause" mousedown 1 sleep "$pause"
    for i in 1 2 3; do
        xdotool mousemove $((fx + (tx - fx) * i / 3)) $((fy + (ty - fy) * i / 3)) sleep "$pause"
    done
    xdotool mouseup 1
}

# Drags whatever stands on square $1 to square $2 in a few steps (after locate_client) and
# waits out the half-second pause after a completed move.
drag_square() {
    local fx fy tx ty i
    read -r fx fy <<<"$(square_centre "$1")"
    read -r tx ty <<<"$(square_centre "$2")"
    xdotool mousemove "$fx" "$fy"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in 1 2 3 4; do
        xdotool mousemove $((fx + (tx - fx) * i / 4)) $((fy + (ty - fy) * i / 4))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 1  # the half-second pause after a completed move
    xdotool mousemove 1000 750
    sleep 0.3
}
