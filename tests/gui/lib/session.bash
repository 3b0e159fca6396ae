# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: a private X server, the game started from its own folder,
# waiting for its windows and for what the board shows, keys, drags, and resources read out of
# the art pack. Every wait is on what the screen or the game shows (wait.bash), so that the tests
# run side by side, each on its own display with its own runtime folder.
source "$(dirname "${BASH_SOURCE[0]}")/wait.bash"

# Starts the test's own Xvfb screen (on the first display free: Xvfb takes it itself, so that
# tests started together never race for one; kept from resetting, which refuses connections for
# a moment, whenever its last client leaves), then prepares the session: a private runtime
# directory (so the single-instance lock is this test's own) and the game's folder as the working
# directory. $1: the path of the game executable. SCREEN_SIZE, when set, is the screen's
# "WIDTHxHEIGHT" (1024x768); the pointer rests near its bottom right corner, at REST_X, REST_Y.
in_xvfb() {
    EXE=$(realpath "$1")
    WORK_DIR=$(mktemp -d)
    RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$RUNTIME_DIR"
    export XDG_RUNTIME_DIR=$RUNTIME_DIR
    GAME_PIDS=()
    X_PIDS=()
    trap end_session EXIT
    local size=${SCREEN_SIZE:-1024x768}
    start_x_server "$size"
    export DISPLAY=$X_DISPLAY
    cd "$(dirname "$EXE")" || exit 1
    REST_X=$((${size%x*} - 24))
    REST_Y=$((${size#*x} - 18))
    rest_pointer
}

# Starts another Xvfb of screen size $1 ("WIDTHxHEIGHT") and waits until it takes clients; sets
# X_DISPLAY (":N") and adds its process to X_PIDS.
start_x_server() {
    local number=$WORK_DIR/display-${#X_PIDS[@]}
    command -v Xvfb >/dev/null || fail "Xvfb is not installed (tools/install-deps installs it)"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$number" \
        2>"$WORK_DIR/xvfb-${#X_PIDS[@]}.log" &
    X_PIDS+=("$!")
    wait_until "Xvfb to take clients" x_server_up "$number" "$!"
    X_DISPLAY=:$(cat "$number")
}

# Whether the Xvfb of process $2 has written its display number into file $1.
x_server_up() {
    kill -0 "$2" 2>/dev/null || fail "Xvfb ended: $(cat "$WORK_DIR"/xvfb-*.log)"
    SEEN="no display number yet"
    [ -n "$(cat "$1")" ]
}

# The pointer to the bottom right corner of the screen, off every window.
rest_pointer() {
    xdotool mousemove "$REST_X" "$REST_Y"
}

end_session() {
    local pid
    for pid in "${GAME_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    for pid in "${GAME_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    for pid in "${X_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${X_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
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

# Expects the later copy $1 to end with status 0 (within WAIT_SECONDS), never showing a window
# (as command $2 PID lists them).
expect_quiet_exit() {
    wait_until -p 0.02 "the second copy to end" quiet_exit "$1" "$2"
    wait_for_exit "$1"
    ((EXIT_CODE == 0)) || fail "the second copy exited with $EXIT_CODE"
}

quiet_exit() {
    [ -z "$("$2" "$1")" ] || fail "the second copy shows a window"
    SEEN="the second copy running"
    ! kill -0 "$1" 2>/dev/null
}

# Starts another copy (through the prefix $3...) while process $1 with main window $2 runs, and
# expects it to end with status 0, never showing a window, and $1 to have the focus.
expect_raise() {
    local first=$1 first_main=$2 second root
    shift 2
    # Take the keyboard away from the first copy so that its coming forward can be seen.
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    xdotool windowfocus --sync "$root"
    start_game "$@"
    second=$GAME_PID
    expect_quiet_exit "$second" x11_windows
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    wait_until "the first copy to come forward" has_focus "$first" "$first_main"
}

# Whether a window of process $1 (its main window $2 or one inside it) has the keyboard.
has_focus() {
    local focus
    focus=$(xdotool getwindowfocus) || return 1
    SEEN="the focus on window $focus"
    [ "$focus" = "$2" ] || xdotool search --pid "$1" 2>/dev/null | grep -qx "$focus"
}

# Prints the id of the visible main window of process $1, waiting up to $2 seconds (WAIT_SECONDS).
wait_for_main_window() {
    wait_until -t "${2:-$WAIT_SECONDS}" "a TALVENOR window from process $1" main_window_shown "$1"
    echo "$FOUND"
}

# Whether process $1 shows its main window; sets FOUND to its id.
main_window_shown() {
    kill -0 "$1" 2>/dev/null || fail "process $1 ended before showing its window"
    FOUND=$(xdotool search --onlyvisible --pid "$1" --name '^TALVENOR$' 2>/dev/null | head -n1) || true
    [ -n "$FOUND" ]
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

# Waits up to $3 seconds (WAIT_SECONDS) until process $1 shows a window besides $2; prints its id.
wait_for_dialog() {
    wait_until -t "${3:-$WAIT_SECONDS}" "a window of process $1 besides its main window" \
        dialog_shown "$1" "$2"
    echo "$FOUND"
}

# Whether process $1 shows a window besides $2; sets FOUND to the first.
dialog_shown() {
    FOUND=$(other_windows "$1" "$2" | head -n1)
    SEEN="only the main window"
    [ -n "$FOUND" ]
}

# Waits up to $2 seconds (WAIT_SECONDS) until window $1 is no longer visible.
wait_until_gone() {
    wait_until -t "${2:-$WAIT_SECONDS}" "window $1 to go" window_gone "$1"
}

window_gone() {
    SEEN="window $1 still shown"
    ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"
}

# Gives window $1 the keyboard and types the keys $2...: under a window manager the window is
# activated through it and the keys wait until it is the active window, which the manager will
# not take the keyboard from again (as it might from a window only given the focus).
keys_to() {
    local wid=$1
    shift
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        xdotool windowactivate "$wid" 2>/dev/null || true
        wait_until "window $wid to be active" window_active "$wid"
    else
        xdotool windowfocus --sync "$wid"
    fi
    xdotool key --delay 120 "$@"
}

window_active() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || true
    SEEN="window ${active:-none} active"
    [ "$active" = "$1" ]
}

# Waits up to $2 seconds (WAIT_SECONDS) for process $1, a child of this shell, to end; sets
# EXIT_CODE. (Not for $(...): only this shell can collect the exit code.)
wait_for_exit() {
    wait_until -t "${2:-$WAIT_SECONDS}" "process $1 to end" process_ended "$1"
    EXIT_CODE=0
    wait "$1" || EXIT_CODE=$?
}

process_ended() {
    SEEN="process $1 still running"
    ! kill -0 "$1" 2>/dev/null
}

# Copies each resource named in $3... (any case) out of the art pack $1 into folder $2 as
# <name>.bmp, in one pass over the pack: "TVPK", a 32-bit count, then per resource a 32-bit name
# length, the name, a 32-bit size and the bytes (little-endian).
extract_resources() {
    local pack=$1 dir=$2 want
    shift 2
    [ "$(head -c 4 "$pack")" = "TVPK" ] || fail "$pack is not an art pack"
    perl -e '
        my ($pack, $dir, @want) = @ARGV;
        my %want = map { lc($_) => $_ } @want;
        open(my $in, "<:raw", $pack) or die "$pack: $!\n";
        local $/;
        my $all = <$in>;
        my $count = unpack("V", substr($all, 4, 4));
        my $off = 8;
        for (1 .. $count) {
            my $n = unpack("V", substr($all, $off, 4));
            my $name = substr($all, $off + 4, $n);
            my $size = unpack("V", substr($all, $off + 4 + $n, 4));
            $off += 8 + $n;
            if (my $as = $want{lc $name}) {
                open(my $out, ">:raw", "$dir/$as.bmp") or die "$dir/$as.bmp: $!\n";
                print $out substr($all, $off, $size);
                close $out;
            }
            $off += $size;
        }' "$pack" "$dir" "$@" || fail "cannot read the art pack $pack"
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

# Starts the game, waits for its window and closes the start-up screen with Return; sets MAIN
# to the main window, CLIENT_X and CLIENT_Y to its client area, and waits for the start position.
start_past_intro() {
    local intro
    start_game
    MAIN=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$MAIN")
    keys_to "$intro" Return
    wait_until_gone "$intro"
    locate_client "$MAIN"
    wait_for_start_position
}

# Opens the menu of main window $1 with Alt+$2 and waits until it is shown; sets MENU_POPUP.
open_menu() {
    keys_to "$1" "alt+$2"
    wait_until "the menu of Alt+$2" dialog_shown "$GAME_PID" "$1"
    MENU_POPUP=$FOUND
}

# Chooses the item with mnemonic $1 of the menu open_menu opened, and waits until the menu is
# gone (so that a window found next is what the item opened).
choose_item() {
    xdotool key "$1"
    wait_until_gone "$MENU_POPUP"
}

# Waits until the game has handled everything it was sent before (keys, clicks, what they
# started): a menu of main window $1 opened now opens only after that; it is closed again.
handled_so_far() {
    open_menu "$1" g
    xdotool key Escape Escape
    wait_until_gone "$MENU_POPUP"
}

# Opens the menu of main window $1 with Alt+$2, chooses the item whose mnemonic is $3, answers
# its question Yes, and waits until the board shows the start position (the commands that ask
# start a new game); with $4, runs the command $4 instead to wait for what the item leads to.
menu_command_yes() {
    local question
    open_menu "$1" "$2"
    choose_item "$3"
    question=$(wait_for_dialog "$GAME_PID" "$1")
    keys_to "$question" alt+y
    wait_until_gone "$question"
    if [ -n "${4:-}" ]; then
        $4
    else
        locate_client "$1"
        wait_for_start_position
    fi
}

# Starts openbox on this test's display and waits until it manages windows.
start_window_manager() {
    command -v openbox >/dev/null || fail "openbox is not installed"
    openbox --sm-disable >"$WORK_DIR/openbox.log" 2>&1 &
    GAME_PIDS+=("$!")
    wait_until "openbox to manage the windows" window_manager_up
}

window_manager_up() {
    SEEN="no _NET_SUPPORTING_WM_CHECK on the root window"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Sets CLIENT_X and CLIENT_Y to the screen corner of main window $1's 794 x 548 client area (the
# bottom of the window; the menu bar sits above it), once the window has that shape, and makes
# the board's waits find it again at every try (BOARD_WINDOW).
locate_client() {
    wait_until "main window $1 with its client area under a menu bar" client_found "$1"
    BOARD_WINDOW=$1
}

# Whether main window $1 is 794 pixels wide with its menu bar above the client area; sets
# CLIENT_X and CLIENT_Y.
client_found() {
    local x y w h
    read -r x y w h <<<"$(window_geometry "$1")"
    SEEN="main window ${w}x${h}"
    ((w == 794 && h > 548)) || return 1
    CLIENT_X=$x
    CLIENT_Y=$((y + h - 548))
}

# The main window whose client area the board's waits read, found again at every try (the
# window manager or compositor may still be placing it); empty where CLIENT_X and CLIENT_Y are
# set by hand (a scaled window, a picture sampled down).
BOARD_WINDOW=

# Finds BOARD_WINDOW's client area again, when there is one; false while it has not its shape.
board_found() {
    [ -n "$BOARD_WINDOW" ] || return 0
    if [ "${UI:-x11}" = wayland ]; then ui_locate_client "$BOARD_WINDOW"; else client_found "$BOARD_WINDOW"; fi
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

# ---- the board as the screen shows it --------------------------------------------------------
# A square differs from the empty board in this many pixels at most when it is empty, and in at
# least the second number when a piece stands on it.
EMPTY_MAX=20
PIECE_MIN=150

# The empty board, $WORK_DIR/empty-board.png (the board's 384 x 384 pixels of the resource
# ChessBoard, whose squares are the plain tiles); made when first needed.
empty_board() {
    [ -f "$WORK_DIR/empty-board.png" ] && return 0
    extract_resource "$(dirname "$EXE")/../art/talvenor.pak" ChessBoard "$WORK_DIR/chess-board.bmp"
    convert "$WORK_DIR/chess-board.bmp" -crop 384x384+204+28 +repage "$WORK_DIR/empty-board.png"
}

# Prints, one a line for squares 0 to 63, in how many pixels each square of screenshot $1
# differs from the empty board (after locate_client): one ImageMagick run for the whole board.
square_differences() {
    empty_board
    convert "$WORK_DIR/empty-board.png" \( "$1" -crop "384x384+$((CLIENT_X + 204))+$((CLIENT_Y + 28))" +repage \) \
        -compose difference -composite -colorspace gray -threshold 0 \
        -crop 48x48 -format '%[fx:round(mean*w*h)]\n' info:
}

# Prints how many squares of Black's two ranks show no piece in screenshot $1 (after
# locate_client): 1 once Black has made one move from the start position.
black_ranks_emptied() {
    local s n=0
    local -a d
    mapfile -t d < <(square_differences "$1")
    for s in $(seq 0 63); do ((s % 8 >= 6 && d[s] <= EMPTY_MAX)) && n=$((n + 1)); done
    echo "$n"
}

# Whether screenshot $SHOT shows no piece on each square of the list $1 and a piece on each of
# the list $2 (square numbers); SEEN says which do not.
board_shows() {
    local s wrong=""
    local -a d
    board_found || return 1
    mapfile -t d < <(square_differences "$SHOT")
    if ((${#d[@]} != 64)); then
        SEEN="no board in the screenshot"
        return 1
    fi
    for s in $1; do ((d[s] <= EMPTY_MAX)) || wrong+=", $s holds a piece (${d[s]})"; done
    for s in $2; do ((d[s] >= PIECE_MIN)) || wrong+=", $s is empty (${d[s]})"; done
    SEEN="square${wrong#,} (screenshot $SHOT)"
    [ -z "$wrong" ]
}

# Waits until the screen shows no piece on the squares of list $2 and a piece on each of list $3;
# $1 says what that is. With -t SECONDS first, waits that long at most.
wait_for_board() {
    local t=()
    if [ "$1" = -t ]; then
        t=(-t "$2")
        shift 2
    fi
    wait_for_screen "${t[@]}" "$1" board_shows "$2" "$3"
}

# The squares of the start position: the four middle columns empty, the outer four full.
START_EMPTY=$(seq 0 63 | awk '$1 % 8 >= 2 && $1 % 8 <= 5')
START_FULL=$(seq 0 63 | awk '$1 % 8 < 2 || $1 % 8 > 5')

# Waits until the board shows the start position (after locate_client).
wait_for_start_position() {
    wait_for_board "the start position" "$START_EMPTY" "$START_FULL"
}

# Prints, one a line, the squares in which screenshots $1 and $2 differ (after locate_client).
squares_apart() {
    convert \( "$1" -crop "384x384+$((CLIENT_X + 204))+$((CLIENT_Y + 28))" +repage \) \
        \( "$2" -crop "384x384+$((CLIENT_X + 204))+$((CLIENT_Y + 28))" +repage \) \
        -compose difference -composite -colorspace gray -threshold 0 \
        -crop 48x48 -format '%[fx:round(mean*w*h)]\n' info: | awk '$1 > 0 { print NR - 1 }'
}

# Whether the board of $SHOT differs from screenshot $1 in a square other than $2 and $3.
board_moved_besides() {
    local s
    board_found || return 1
    for s in $(squares_apart "$1" "$SHOT"); do
        [ "$s" != "$2" ] && [ "$s" != "$3" ] && return 0
    done
    SEEN="no square changed but $2 and $3 (screenshot $SHOT)"
    return 1
}

# After White's move from square $1 to $2 against the computer, waits for Black's answer: a
# square besides those two changed from screenshot $3 (taken before the move), and the board
# holding still once the piece has glided to its square. Leaves the screen in $SHOT.
wait_for_answer() {
    wait_for_screen "Black's answer to $1-$2" board_moved_besides "$3" "$1" "$2"
    wait_for_still "384x384+$((CLIENT_X + 204))+$((CLIENT_Y + 28))"
    shoot "$SHOT"
}

# Drags whatever stands on square $1 to square $2 (after locate_client): pressed, moved there in
# three steps and released, without waiting for anything.
quick_drag() {
    local fx fy tx ty
    read -r fx fy <<<"$(square_centre "$1")"
    read -r tx ty <<<"$(square_centre "$2")"
    xdotool mousemove "$fx" "$fy" mousedown 1 \
        mousemove $((fx + (tx - fx) / 3)) $((fy + (ty - fy) / 3)) \
        mousemove $((fx + 2 * (tx - fx) / 3)) $((fy + 2 * (ty - fy) / 3)) \
        mousemove "$tx" "$ty" mouseup 1
}

# Drags the piece on square $1 to square $2 (after locate_client) and waits until the board shows
# the move made: $1 empty, a piece on $2 (while the piece is held its square is lit, so not
# empty). The pointer stays where it let go until then: the game reads it there when it handles
# the last move of the drag.
drag_move() {
    quick_drag "$1" "$2"
    wait_for_board "the move $1-$2 on the board" "$1" "$2"
    rest_pointer
}
