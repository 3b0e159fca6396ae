# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the whole-window benchmarks: a private X server whose process we know, CPU time read
# from /proc, the scripted circular drag, the two programs' start and their pawn, and medians.

# Starts Xvfb on a free display with a runtime folder of its own; sets DISPLAY, XVFB_PID and
# BENCH_DIR (removed again by stop_x).
start_x() {
    BENCH_DIR=$(mktemp -d)
    chmod 700 "$BENCH_DIR"
    mkfifo "$BENCH_DIR/display"
    # -noreset: the pointer would jump back to the middle whenever the last client leaves.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$BENCH_DIR/display" \
        >"$BENCH_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local n
    read -r n <"$BENCH_DIR/display" || { cat "$BENCH_DIR/xvfb.log" >&2; die "Xvfb did not start"; }
    export DISPLAY=:$n
    mkdir -m 700 "$BENCH_DIR/runtime" "$BENCH_DIR/home"
    export XDG_RUNTIME_DIR=$BENCH_DIR/runtime
}

stop_x() {
    stop_program
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    [ -n "${BENCH_DIR:-}" ] && rm -rf "$BENCH_DIR"
    BENCH_DIR=
}

die() {
    echo "bench-gui: $*" >&2
    exit 1
}

# CPU time in nanoseconds used so far by every thread of the processes $@.
cpu_ns() {
    local pid total=0 t ns rest
    for pid in "$@"; do
        for t in /proc/"$pid"/task/*/schedstat; do
            [ -r "$t" ] && read -r ns rest <"$t" && total=$((total + ns))
        done
    done
    echo "$total"
}

# Waits until the processes $@ use less than 1% of a core over 200 ms (10 s at most).
wait_idle() {
    local before after deadline=$((SECONDS + 10))
    after=$(cpu_ns "$@")
    while ((SECONDS < deadline)); do
        before=$after
        sleep 0.2
        after=$(cpu_ns "$@")
        if ((after - before < 2000000)); then return 0; fi
    done
    echo "bench-gui: processes $* still busy" >&2
}

# Prints the id of the first visible window of process $1 whose name matches $2 (10 s at most).
wait_window() {
    local wid deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        kill -0 "$1" 2>/dev/null || die "process $1 ended before showing its window"
        wid=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1) || true
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.1
    done
    die "no window '$2' from process $1"
}

# ---- a home of XBoard's own ----------------------------------------------------------------------
# XBoard finds its settings file, ~/.xboardrc, which it rewrites at exit, through the password
# database, whatever HOME says. So it runs in a mount namespace of its own in which the user's
# home folder (and $HOME) shows a scratch folder instead: it cannot touch the user's files. The
# user namespaces are nested because the bind mount needs root inside the first one, and the
# program should run as the user, with the uid the password database knows.
USER_HOME=$(getent passwd "$(id -u)" | cut -d: -f6)

# Replaces the shell (call it in a subshell) by $2... run in folder $1, which the program sees
# as the user's home folder.
exec_in_private_home() {
    local scratch=$1
    shift
    # shellcheck disable=SC2016
    exec unshare --user --map-root-user --mount -- bash -c '
        scratch=$1 uid=$2 gid=$3 home=$4 env_home=$5
        shift 5
        cd "$scratch" || exit 1
        mount --bind "$scratch" "$home" || exit 1
        if [ -n "$env_home" ] && [ "$env_home" != "$home" ] && [ -d "$env_home" ]; then
            mount --bind "$scratch" "$env_home" || exit 1
        fi
        exec unshare --user --map-user="$uid" --map-group="$gid" -- env HOME="$home" "$@"
    ' bash "$scratch" "$(id -u)" "$(id -g)" "$USER_HOME" "${HOME:-}" "$@"
}

# True when a program started by exec_in_private_home would find a scratch folder, not the
# user's, as its home, by the password database and by HOME alike.
private_home_works() {
    local scratch ok=0
    [ -n "$USER_HOME" ] && [ "$USER_HOME" != / ] && [ -d "$USER_HOME" ] || return 1
    scratch=$(mktemp -d)
    # A scratch folder inside the home would be hidden by the mount along with it.
    case $scratch/ in "$USER_HOME"/* | "${HOME:-/nonexistent}"/*) rm -rf "$scratch"; return 1 ;; esac
    touch "$scratch/.bench-home"
    # shellcheck disable=SC2016
    (exec_in_private_home "$scratch" sh -c \
        'test -e "$(getent passwd "$(id -u)" | cut -d: -f6)/.bench-home" && test -e "$HOME/.bench-home"') \
        >/dev/null 2>&1 && ok=1
    rm -rf "$scratch"
    ((ok))
}

# ---- the programs ------------------------------------------------------------------------------
# Each start_<program> starts it on the display, waits until it takes the mouse, and sets
# PROGRAM_PID and PAWN_X / PAWN_Y, the centre of the white king's pawn on the screen
# (start_talvenor also TALVENOR_WINDOW, the main window's id).

start_talvenor() {
    (cd "$(dirname "$TALVENOR")" && exec ./"$(basename "$TALVENOR")") >"$BENCH_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    local main intro deadline=$((SECONDS + 20))
    main=$(wait_window "$PROGRAM_PID" '^TALVENOR$')
    # The start-up screen goes with Return.
    # Its client area and menu bar are windows of their own inside the main window.
    local inner w
    inner=$(for w in $(xwininfo -tree -id "$main" | awk '$1 ~ /^0x[0-9a-f]+$/ { print $1 }'); do
        printf '%d\n' "$w"
    done)
    until intro=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -vx "$main" |
        grep -vxF "${inner:-none}" | head -n1) && [ -n "$intro" ]; do
        ((SECONDS < deadline)) || die "Talvenor shows no start-up screen"
        sleep 0.1
    done
    xdotool windowfocus --sync "$intro" key Return
    while xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -qx "$intro"; do
        ((SECONDS < deadline)) || die "the start-up screen stays"
        sleep 0.1
    done
    # The music is switched off (Music > Music Off): its synthesizer is no part of a drag.
    # KEEP_MUSIC=1 leaves it playing.
    if [ "${KEEP_MUSIC:-0}" != 1 ]; then
        xdotool windowfocus --sync "$main" key --delay 150 alt+m f
        sleep 0.3
    fi
    TALVENOR_WINDOW=$main
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # The board's squares are 48 pixels from (204, 28) of the 794 x 548 client area under the
    # menu bar; e2 is square 33 (column 1, row 4).
    PAWN_X=$((X + 204 + 48 * 1 + 24))
    PAWN_Y=$((Y + HEIGHT - 548 + 28 + 48 * 4 + 24))
}

start_xboard() {
    (exec_in_private_home "$BENCH_DIR/home" env PATH="$PATH:/usr/games" \
        /usr/games/xboard -fcp gnuchess -size Middling) \
        >"$BENCH_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    local main X Y WIDTH HEIGHT SCREEN WINDOW
    main=$(wait_window "$PROGRAM_PID" '^xboard')
    sleep 1.5  # the engine starts and the board takes moves
    eval "$(xdotool getwindowgeometry --shell "$main")"
    # Middling: 49-pixel squares and 1-pixel lines from (3, 89); e2 is file 4 of rank 2.
    PAWN_X=$((X + 3 + 50 * 4 + 24))
    PAWN_Y=$((Y + 89 + 50 * 6 + 24))
}

# Ends the program started last and whatever it started (the chess engine).
stop_program() {
    [ -n "${PROGRAM_PID:-}" ] || return 0
    local child
    for child in $(ps -o pid= --ppid "$PROGRAM_PID" 2>/dev/null); do kill "$child" 2>/dev/null; done
    kill "$PROGRAM_PID" 2>/dev/null
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
}

# ---- the drag ------------------------------------------------------------------------------------

# Writes an xdotool script to $4: $3 pointer moves around a circle of radius 48 centred on
# ($1, $2), 100 to a turn, about 205 a second.
circle_script() {
    awk -v cx="$1" -v cy="$2" -v n="$3" 'BEGIN {
        for (i = 1; i <= n; i++) {
            a = 6.283185307179586 * i / 100
            printf "mousemove %d %d\nsleep 0.0044\n", cx + 48 * cos(a) + 0.5, cy + 48 * sin(a) + 0.5
        }
    }' >"$4"
}

# The 48 x 48 block of the screen centred on ($1, $2), as raw pixels in file $3.
grab_square() {
    import -window root -crop "48x48+$(($1 - 24))+$(($2 - 24))" +repage rgb:"$3"
}

# Counts the frames drawn on the display from now (FRAME_COUNT, built from frame_count.c) until
# frames_drawn is called, which prints the count.
count_frames() {
    "$FRAME_COUNT" >"$BENCH_DIR/frames" &
    FRAMES_PID=$!
    local deadline=$((SECONDS + 5))
    until [ -s "$BENCH_DIR/frames" ]; do
        ((SECONDS < deadline)) || die "frame_count did not start"
        sleep 0.05
    done
}
frames_drawn() {
    kill "$FRAMES_PID"
    wait "$FRAMES_PID" 2>/dev/null || true
    tail -n1 "$BENCH_DIR/frames"
}

# Moves the pointer $1 times around the circle centred on ($2, $3) with the button held, and
# prints the CPU milliseconds per 1,000 moves of process $4 (none: 0) and of the X server, the
# frames drawn meanwhile, the CPU microseconds per frame of each, and the load.
circle_cost() {
    local n=$1 pid=$4 app0=0 app1=0 x0 x1 frames
    circle_script "$2" "$3" "$n" "$BENCH_DIR/circle.xdo"
    if [ "$pid" = none ]; then wait_idle "$XVFB_PID"; else wait_idle "$pid" "$XVFB_PID"; fi
    count_frames
    [ "$pid" = none ] || app0=$(cpu_ns "$pid")
    x0=$(cpu_ns "$XVFB_PID")
    xdotool - <"$BENCH_DIR/circle.xdo"
    if [ "$pid" = none ]; then wait_idle "$XVFB_PID"; else wait_idle "$pid" "$XVFB_PID"; fi
    [ "$pid" = none ] || app1=$(cpu_ns "$pid")
    x1=$(cpu_ns "$XVFB_PID")
    frames=$(frames_drawn)
    awk -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v n="$n" -v f="$frames" -v l="$(load_now)" 'BEGIN {
        pf = f > 0 ? f : 1
        printf "%.1f %.1f %d %.1f %.1f %s\n", a / n / 1000, x / n / 1000, f, a / pf / 1000, x / pf / 1000, l
    }'
}

# Holds the button down on the pawn of the program running, moves the pointer $1 times around
# the circle (circle_cost's figures), then drops the pawn where it was picked up.
drag_cost() {
    local n=$1
    # The pawn must leave its square, or the drag below moves nothing; a program still getting
    # ready (XBoard starting its engine) is given a few more seconds.
    local tries=0
    while true; do
        xdotool mousemove "$PAWN_X" "$PAWN_Y" sleep 0.3
        grab_square "$PAWN_X" "$PAWN_Y" "$BENCH_DIR/before.rgb"
        xdotool mousedown 1 sleep 0.3 mousemove $((PAWN_X + 60)) "$PAWN_Y" sleep 0.3
        grab_square "$PAWN_X" "$PAWN_Y" "$BENCH_DIR/held.rgb"
        cmp -s "$BENCH_DIR/before.rgb" "$BENCH_DIR/held.rgb" || break
        xdotool mousemove "$PAWN_X" "$PAWN_Y" mouseup 1 sleep 1
        tries=$((tries + 1))
        ((tries < 10)) || die "no pawn follows the pointer"
    done
    circle_cost "$n" "$PAWN_X" "$PAWN_Y" "$PROGRAM_PID"
    xdotool mousemove "$PAWN_X" "$PAWN_Y" sleep 0.1 mouseup 1
}

# The same circle on a display with no client window at all: what the X server spends on the
# pointer moves themselves.
bare_cost() {
    xdotool mousemove 300 300 mousedown 1
    circle_cost "$1" 300 300 none
    xdotool mouseup 1
}

# ---- figures ---------------------------------------------------------------------------------------

# The median of the numbers on standard input (nothing when there are none).
median() {
    sort -g | awk '{ a[NR] = $1 } END {
        if (NR == 0) exit
        print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    }'
}

# "median (min-max)" of the numbers on standard input (nothing when there are none).
spread() {
    sort -g | awk '{ a[NR] = $1 } END {
        if (NR == 0) exit
        m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
        printf "%g (%g-%g)\n", m, a[1], a[NR]
    }'
}

# The machine's load average over the last minute.
load_now() { cut -d' ' -f1 /proc/loadavg; }

# The voluntary and involuntary context switches of every thread of process $1 so far: how often
# its threads have woken.
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# $1 / $2 to two places, or "-" when either is missing.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f\n", a / b }'
}
