# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests under Wayland (sourced after session.bash): a private sway
# (headless output, software renderer, no Xwayland), input through the compositor itself
# (wayvnc on a Unix socket, driven by our rfb_input), screenshots with grim, windows read from
# sway's tree. sway refuses to run as root: run as root, the test runs sway and the game as the
# unprivileged user WL_USER, which it creates when it is missing; otherwise as the user itself.

WL_USER=talvenor-test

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

# The user that sway and the game run as: created (a system user with no login) when root.
wl_user_ready() {
    ((EUID == 0)) || return 0
    id -u "$WL_USER" >/dev/null 2>&1 && return 0
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER" ||
        fail "cannot create the unprivileged user $WL_USER that sway must run as"
}

# Starts sway on an output of $1 ("WIDTHxHEIGHT", 1024x768) at scale $2 (1), with the further
# configuration line $3, wayvnc beside it, and our RFB client on wayvnc's socket; copies the game's folder where the user can read it.
# Sets WL_DIR (the user's own folder), WL_RUNTIME (its 0700 runtime directory), WL_DISPLAY, and
# WL_EXE, the game to start there.
start_sway() {
    local size=${1:-1024x768} scale=${2:-1} deadline tool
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
    deadline=$((SECONDS + 15))
    until [ -n "$WL_DISPLAY" ] && as_wl_user swaymsg -t get_version >/dev/null 2>&1; do
        WL_DISPLAY=$(find "$WL_RUNTIME" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
        ((SECONDS < deadline)) || { cat "$WORK_DIR/sway.log" >&2; fail "sway did not start"; }
        sleep 0.1
    done
    wl_as_user_prefix
    "${AS_USER[@]}" wayvnc --unix-socket "$WL_RUNTIME/vnc.sock" >"$WORK_DIR/wayvnc.log" 2>&1 &
    WL_PIDS+=("$!")
    GAME_PIDS+=("$!")
    until [ -S "$WL_RUNTIME/vnc.sock" ]; do
        ((SECONDS < deadline)) || { cat "$WORK_DIR/wayvnc.log" >&2; fail "wayvnc did not start"; }
        sleep 0.1
    done
    mkfifo "$WORK_DIR/rfb.in" "$WORK_DIR/rfb.out"
    "$RFB_INPUT" "$WL_RUNTIME/vnc.sock" <"$WORK_DIR/rfb.in" >"$WORK_DIR/rfb.out" 2>"$WORK_DIR/rfb.log" &
    WL_PIDS+=("$!")
    GAME_PIDS+=("$!")
    exec 7>"$WORK_DIR/rfb.in" 8<"$WORK_DIR/rfb.out"
    wl_input "move $WL_REST_X $WL_REST_Y"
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

# Prints the sway id of the main window of process $1, waiting up to $2 seconds (10).
wl_wait_for_main_window() {
    local pid=$1 deadline=$((SECONDS + ${2:-10})) id
    while ((SECONDS < deadline)); do
        kill -0 "$pid" 2>/dev/null || fail "process $pid ended before showing its window"
        id=$(wl_windows "$pid" | awk '$7 == "TALVENOR" && NF == 7 { print $1; exit }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no TALVENOR window from process $pid"
}

# Waits up to $3 seconds (5) until process $1 shows a window besides $2; prints its id.
wl_wait_for_dialog() {
    local deadline=$((SECONDS + ${3:-5})) id
    while ((SECONDS < deadline)); do
        id=$(wl_windows "$1" | awk -v main="$2" '$1 != main { print $1; exit }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "process $1 shows no dialog"
}

# Waits up to $3 seconds (5) until window $2 of process $1 is gone.
wl_wait_until_gone() {
    local deadline=$((SECONDS + ${3:-5}))
    while ((SECONDS < deadline)); do
        wl_windows "$1" | awk -v id="$2" '$1 == id { found = 1 } END { exit !found }' || return 0
        sleep 0.1
    done
    fail "window $2 is still shown"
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
