# SPDX-License-Identifier: GPL-3.0-or-later
# Waiting on what the test sees, never on a fixed time: a condition polled until it holds, and
# the screen read again and again until it shows what is awaited. A wait that runs out fails the
# test with what it saw last. Sourced by session.bash (which gives fail and WORK_DIR).
#
# Usage
#   wait_until [-t SECONDS] [-p POLL] "what is awaited" COMMAND [ARG...]
#       Runs COMMAND until it succeeds, every POLL seconds (0.05). COMMAND may set SEEN to what it found; after
#       SECONDS (WAIT_SECONDS, 30) the test fails with
#       "waited 30 s for <what is awaited>; saw: <SEEN>".
#   wait_for_screen [-t SECONDS] "what is awaited" PREDICATE [ARG...]
#       The same with the screen read into $SHOT (a PNG file) before every try of PREDICATE.
#       The screen is the X server's (import), or the compositor's under Wayland (UI=wayland,
#       wl_shoot of wayland.bash).
#   wait_for_still [-t SECONDS] [GEOMETRY]
#       Until the screen, or its part GEOMETRY (WxH+X+Y), has shown the same picture for
#       STILL_MS (300) milliseconds, longer than any animation of the game (the computer's glide
#       takes 250): for a picture that cannot be known in advance. Leaves it in $SHOT.
#   shoot FILE
#       The screen into FILE, as wait_for_screen reads it.
#   shows_picture GEOMETRY PICTURE
#       A predicate: whether the part GEOMETRY of $SHOT is PICTURE, pixel for pixel.
#
# A PREDICATE reads $SHOT and says why it does not hold yet through SEEN:
#   queen_shown() { local d; d=$(square_mismatch 7 "$SHOT"); SEEN="a8 differs in $d pixels"; ((d <= 20)); }
#   wait_for_screen "the white queen on a8" queen_shown
# session.bash builds on these: wait_for_board (squares empty or holding a piece), wait_for_answer
# (the computer's move, glided), wait_for_dialog, wait_until_gone, open_menu and choose_item,
# menu_command_yes, drag_move (a drag and the move it must show).

WAIT_SECONDS=${WAIT_SECONDS:-30}
STILL_MS=${STILL_MS:-300}
SHOT=${SHOT:-}

# Milliseconds since the epoch.
now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

wait_until() {
    local seconds=$WAIT_SECONDS poll=0.05
    while [ "$1" = -t ] || [ "$1" = -p ]; do
        if [ "$1" = -t ]; then seconds=$2; else poll=$2; fi
        shift 2
    done
    local what=$1
    shift
    local deadline=$(($(now_ms) + seconds * 1000))
    SEEN=
    until "$@"; do
        (($(now_ms) < deadline)) || fail "waited $seconds s for $what; saw: ${SEEN:-nothing}"
        sleep "$poll"
    done
}

shoot() {
    if [ "${UI:-x11}" = wayland ]; then
        wl_shoot "$1"
    else
        # Compressed little: five times faster to write than import's default.
        import -window root -define png:compression-level=1 "$1" ||
            fail "cannot read the screen of display $DISPLAY"
    fi
}

# One try of wait_for_screen: a fresh screenshot, then the predicate.
shot_then() {
    shoot "$SHOT"
    "$@"
}

wait_for_screen() {
    local seconds=$WAIT_SECONDS
    if [ "$1" = -t ]; then
        seconds=$2
        shift 2
    fi
    SHOT=${SHOT:-$WORK_DIR/shot.png}
    wait_until -t "$seconds" "$1" shot_then "${@:2}"
}

shows_picture() {
    local d
    convert "$SHOT" -crop "$1" +repage "$WORK_DIR/part.png"
    d=$(compare -metric AE "$2" "$WORK_DIR/part.png" null: 2>&1 || true)
    SEEN="$1 differing from $2 in ${d%% *} pixels (kept as $WORK_DIR/part.png)"
    [ "${d%% *}" = 0 ]
}

# One try of wait_for_still: the region read again, compared with the last reading.
still_since() {
    local region=$1 now d
    shoot "$WORK_DIR/still-new.png"
    [ -z "$region" ] || convert "$WORK_DIR/still-new.png" -crop "$region" +repage "$WORK_DIR/still-new.png"
    now=$(now_ms)
    if [ -f "$WORK_DIR/still-old.png" ]; then
        d=$(compare -metric AE "$WORK_DIR/still-old.png" "$WORK_DIR/still-new.png" null: 2>&1 || true)
        if [ "${d%% *}" = 0 ]; then
            SEEN="the same picture for $((now - STILL_FROM)) ms"
            ((now - STILL_FROM >= STILL_MS))
            return
        fi
        SEEN="a picture still changing ($d pixels since the last reading)"
    fi
    mv "$WORK_DIR/still-new.png" "$WORK_DIR/still-old.png"
    STILL_FROM=$now
    return 1
}

wait_for_still() {
    local seconds=$WAIT_SECONDS
    if [ "$1" = -t ]; then
        seconds=$2
        shift 2
    fi
    SHOT=${SHOT:-$WORK_DIR/shot.png}
    rm -f "$WORK_DIR/still-old.png"
    wait_until -t "$seconds" "the screen${1:+ at $1} to hold still" still_since "${1:-}"
    mv "$WORK_DIR/still-old.png" "$SHOT"
}
