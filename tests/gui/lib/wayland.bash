# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests under Wayland (sourced after session.bash): a private sway
# (headless output, software renderer, no Xwayland), input through the compositor itself
# (wayvnc on a Unix socket, driven by our rfb_input), screenshots with grim, windows read from
# sway's tree. sway refuses to run as root: run as root, the test runs sway and the game as an
# unprivileged user of its own (WL_USER), so that tests side by side share no user; otherwise as
# the user itself.

# Sets AS_USER to the command prefix that runs a command as the compositor's user with the
# session's environment and nothing else of ours but the sanitizer's options (a prefix rather
# than a function, so that a command started in the background is the process $! names).
wl_as_user_prefix() {
    AS_USER=(env -i HOME="$WL_DIR/home" PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="$WL_RUNTIME"
        WAYLAND_DISPLAY="$WL_DISPLAY" XDG_SESSION_TYPE=wayland SWAYSOCK="$WL_RUNTIME/sway.sock"
        LANG=C.UTF-8 ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"})
    ((EUID == 0)) && AS_USER=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups "${AS_USER[@]}")
    return 0
}

# Runs $@ as the compositor's user.
as_wl_user() {
    wl_as_user_prefix
    "${AS_USER[@]}" "$@"
}

# Claims the unprivileged user that sway and the game run as, when root: the first of
# talvenor-test-1, talvenor-test-2, ... whose lock in /tmp/talvenor-test-users no other test
# holds (the lock stays with this test and its processes until they end), created (a system
# user with no login) when missing. Otherwise the user is the test's own. Sets WL_USER.
wl_user_ready() {
    [ -n "${WL_USER:-}" ] && return 0
    if ((EUID != 0)); then
        WL_USER=$(id -un)
        return 0
    fi
    local dir=/tmp/talvenor-test-users i
    mkdir -p "$dir"
    for ((i = 1; i <= 64; i++)); do
        exec {WL_USER_LOCK}>"$dir/$i.lock"
        if flock -n "$WL_USER_LOCK"; then
            WL_USER=talvenor-test-$i
            id -u "$WL_USER" >/dev/null 2>&1 && return 0
            # useradd refuses to run while another holds the password files.
            flock "$dir/useradd.lock" useradd --system --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin "$WL_USER" ||
                fail "cannot create the unprivileged user $WL_USER that sway must run as"
            return 0
        fi
        exec {WL_USER_LOCK}>&-
    done
    fail "all 64 test users are taken by other tests"
}

# Starts sway on an output of $1 ("WIDTHxHEIGHT", 1024x768) at scale $2 (1), with the further
# configuration line $3, wayvnc beside it, and our RFB client on wayvnc's socket; copies the game's folder where the user can read it.
# Sets WL_DIR (the user's own folder), WL_RUNTIME (its 0700 runtime directory), WL_DISPLAY, and
# WL_EXE, the game to start there.
start_sway() {
    local size=${1:-1024x768} scale=${2:-1} tool
    RFB_INPUT=${RFB_INPUT:-$(dirname "$EXE")/../tests/rfb_input}
    for tool in sway grim wayvnc swaymsg jq setpriv; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps installs it)"
    done
    [ -x "$RFB_INPUT" ] || fail "no RFB client at $RFB_INPUT"
    wl_user_ready
    WL_DIR=$(mktemp -d)
    WL_RUNTIME=$WL_DIR/runtime
    mkdir -p "$WL_DIR/home" "$WL_RUNTIME" "$WL_DIR/run" "$WL_DIR/shots"
    cp -r "$(dirname "$EXE")"/* "$WL_DIR/run/"
    chmod 700 "$WL_RUNTIME"
    ((EUID == 0)) && chown -R "$WL_USER:" "$WL_DIR"
    chmod 755 "$WL_DIR"
    WL_DISPLAY=
    WL_EXE=$WL_DIR/run/$(basename "$EXE")
    cat >"$WL_DIR/sway.conf" <<EOF
xwayland disable
output HEADLESS-1 resolution $size position 0 0 scale $scale
focus_follows_mouse no
${3:-}
EOF
    WL_REST_X=$((${size%x*} - 24))
    WL_REST_Y=$((${size#*x} - 18))
    # sway takes the first free wayland-N in its runtime directory, and puts its IPC socket
    # where SWAYSOCK says.
    wl_as_user_prefix
    "${AS_USER[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        WAYLAND_DISPLAY= sway -c "$WL_DIR/sway.conf" >"$WORK_DIR/sway.log" 2>&1 &
    WL_PIDS=("$!")
    GAME_PIDS+=("$!")
    wait_until "sway to take clients" sway_up "$!"
    wl_as_user_prefix
    "${AS_USER[@]}" wayvnc --unix-socket "$WL_RUNTIME/vnc.sock" >"$WORK_DIR/wayvnc.log" 2>&1 &
    WL_PIDS+=("$!")
    GAME_PIDS+=("$!")
    wait_until "wayvnc's socket" wayvnc_up "$!"
    mkfifo "$WORK_DIR/rfb.in" "$WORK_DIR/rfb.out"
    "$RFB_INPUT" "$WL_RUNTIME/vnc.sock" <"$WORK_DIR/rfb.in" >"$WORK_DIR/rfb.out" 2>"$WORK_DIR/rfb.log" &
    WL_PIDS+=("$!")
    GAME_PIDS+=("$!")
    exec 7>"$WORK_DIR/rfb.in" 8<"$WORK_DIR/rfb.out"
    wl_input "move $WL_REST_X $WL_REST_Y"
}

# Whether the sway of process $1 answers on its socket; sets WL_DISPLAY once it has made one.
sway_up() {
    kill -0 "$1" 2>/dev/null || fail "sway ended: $(cat "$WORK_DIR/sway.log")"
    WL_DISPLAY=$(find "$WL_RUNTIME" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
    SEEN="${WL_DISPLAY:-no wayland socket} in $WL_RUNTIME; sway says: $(tail -n 3 "$WORK_DIR/sway.log")"
    [ -n "$WL_DISPLAY" ] && as_wl_user swaymsg -t get_version >/dev/null 2>&1
}

# Whether the wayvnc of process $1 has made its socket.
wayvnc_up() {
    kill -0 "$1" 2>/dev/null || fail "wayvnc ended: $(cat "$WORK_DIR/wayvnc.log")"
    SEEN="no socket; wayvnc says: $(tail -n 3 "$WORK_DIR/wayvnc.log")"
    [ -S "$WL_RUNTIME/vnc.sock" ]
}

# Ends the sway of start_sway with its wayvnc and RFB client, so that another may start.
stop_sway() {
    local pid
    exec 7>&- 8<&-
    for pid in "${WL_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${WL_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -f "$WORK_DIR/rfb.in" "$WORK_DIR/rfb.out"
    rm -rf "$WL_DIR"
}

# Sends the RFB client's commands $@ (one a word group: "move 10 20" down "key alt+g") and
# waits until they have gone to the compositor.
wl_input() {
    local command reply
    for command in "$@"; do echo "$command" >&7; done
    echo sync >&7
    read -r -t 10 -u 8 reply || { cat "$WORK_DIR/rfb.log" >&2; fail "the RFB client does not answer"; }
}

# Starts the game as the compositor's user through the command prefix $@ (env VAR=...); sets
# GAME_PID and GAME_LOG as start_game does.
wl_start_game() {
    GAME_LOG="$WORK_DIR/game-${#GAME_PIDS[@]}.log"
    wl_as_user_prefix
    "${AS_USER[@]}" "$@" bash -c 'cd "$(dirname "$0")" && exec "$0"' "$WL_EXE" >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
}

# The windows of process $1 in sway's tree, one "id x y width height focused title" a line: the
# position and size of the surface, without the compositor's decorations.
wl_windows() {
    as_wl_user swaymsg -r -t get_tree | jq -r --argjson pid "$1" '.. | objects |
        select(.pid? == $pid and .visible? == true) |
        "\(.id) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.focused) \(.name)"'
}

# Prints the sway id of the main window of process $1, waiting up to $2 seconds (WAIT_SECONDS).
wl_wait_for_main_window() {
    wait_until -t "${2:-$WAIT_SECONDS}" "a TALVENOR window from process $1 in sway's tree" \
        wl_main_window_shown "$1"
    echo "$FOUND"
}

wl_main_window_shown() {
    kill -0 "$1" 2>/dev/null || fail "process $1 ended before showing its window"
    FOUND=$(wl_windows "$1" | awk '$7 == "TALVENOR" && NF == 7 { print $1; exit }')
    SEEN="the windows: $(wl_windows "$1" | tr '\n' ';')"
    [ -n "$FOUND" ]
}

# Waits up to $3 seconds (WAIT_SECONDS) until process $1 shows a window besides $2; prints its id.
wl_wait_for_dialog() {
    wait_until -t "${3:-$WAIT_SECONDS}" "a window of process $1 besides its main window" \
        wl_dialog_shown "$1" "$2"
    echo "$FOUND"
}

wl_dialog_shown() {
    FOUND=$(wl_windows "$1" | awk -v main="$2" '$1 != main { print $1; exit }')
    SEEN="only the main window"
    [ -n "$FOUND" ]
}

# Waits up to $3 seconds (WAIT_SECONDS) until window $2 of process $1 is gone.
wl_wait_until_gone() {
    wait_until -t "${3:-$WAIT_SECONDS}" "window $2 to go" wl_window_gone "$1" "$2"
}

wl_window_gone() {
    SEEN="window $2 still shown"
    ! wl_windows "$1" | awk -v id="$2" '$1 == id { found = 1 } END { exit !found }'
}

# Prints "x y width height" of window $2 of process $1.
wl_window_geometry() {
    wl_windows "$1" | awk -v id="$2" '$1 == id { print $2, $3, $4, $5; found = 1 } END { exit !found }' ||
        fail "no window $2 of process $1"
}

# Whether window $2 of process $1 has the keyboard.
wl_focused() {
    wl_windows "$1" | awk -v id="$2" '$1 == id && $6 == "true" { found = 1 } END { exit !found }'
}

# The whole output into PNG file $1.
wl_shoot() {
    as_wl_user grim "$WL_DIR/shots/shot.png" || fail "grim failed"
    cp "$WL_DIR/shots/shot.png" "$1"
}
