#!/usr/bin/env bash
# Runs a command inside a private headless Wayland desktop: sway (headless
# backend, software rendering, no Xwayland), a session bus and the
# accessibility bus, all with private settings folders, so tests never see or
# touch a user's desktop, settings or buses. The Wayland twin of
# tests/desktop/session.sh.
#
#   session.sh [--keep-env-file FILE] -- COMMAND [ARGS...]
#
# Exits with COMMAND's status, or 125 when the desktop could not be started
# (the reason and the tails of the desktop's logs then go to stderr), or 2 on
# a usage error. Everything the script started is stopped by pid on the way
# out, whether COMMAND succeeded, failed or the script was interrupted.
#
# sway refuses to run as root. Run as root, the script runs sway, the buses
# and COMMAND as the system user drovane-desktop (created when missing);
# otherwise everything runs as the caller.
#
# --keep-env-file FILE  write the session's environment to FILE as a script
#                       to source, once the desktop is up, so another shell
#                       can join it while COMMAND runs (FILE is left behind;
#                       tests/wayland/as_user.sh runs a command from it as
#                       the session's user).
#
# DROVANE_DESKTOP_KEEP=1 keeps the private folder (logs, settings) and prints
# its path instead of removing it. DROVANE_DESKTOP_TIMEOUT (seconds, default
# 15) bounds each start-up step. DROVANE_DESKTOP_KEYBOARD=0 leaves the seat
# without the virtual keyboard the session otherwise holds (see below).

# Functions called only through wait_until and the traps look unused to it;
# the shared helpers (session_lib.sh) use variables set here and set some.
# shellcheck disable=SC2317,SC2034,SC2154
# shellcheck source-path=SCRIPTDIR
set -uo pipefail

me=wayland/session.sh
# shellcheck source=../desktop/session_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/session_lib.sh" || exit 125

session_subreaper "${BASH_SOURCE[0]}" "$@"
session_args "$@"
set -- "${session_command[@]}"

# Every wait below is bounded by this many seconds, so a broken machine
# fails with a message instead of hanging a CI run.
step_timeout=${DROVANE_DESKTOP_TIMEOUT:-15}

# ---- the session's user ----------------------------------------------------

# The user everything runs as when the caller is root; a system account
# without a login shell or a home (HOME is the session's private folder).
# Sessions running at the same time share it: each one stops only the pids
# it found, never all of the user's processes.
desktop_user=drovane-desktop

if ((EUID == 0)); then
  command -v setpriv >/dev/null || {
    echo "$me: running as root needs setpriv (util-linux) to switch users" >&2
    exit 125
  }
  # Created once. Sessions starting together would each run useradd, and
  # concurrent useradds lose entries: one at a time, under a lock.
  if ! id -u "$desktop_user" >/dev/null 2>&1; then
    lock=/run/lock
    [[ -d $lock && -w $lock ]] || lock=/tmp
    exec {user_lock}>"$lock/drovane-desktop-useradd.lock" &&
      flock -w 60 "$user_lock" &&
      { id -u "$desktop_user" >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
          --shell /usr/sbin/nologin --comment "drovane test desktop" "$desktop_user"; }
    exec {user_lock}>&-
  fi
  desktop_uid=$(id -u "$desktop_user" 2>/dev/null) || {
    echo "$me: could not create the user $desktop_user (useradd --system)" >&2
    exit 125
  }
  desktop_gid=$(id -g "$desktop_user")
  as_user=(setpriv --reuid="$desktop_uid" --regid="$desktop_gid" --init-groups --)
else
  desktop_uid=$EUID
  desktop_user=$(id -un 2>/dev/null) || desktop_user=$desktop_uid
  desktop_gid=$(id -g)
fi

# ---- private folder --------------------------------------------------------

session_dir drovane-wayland
logs=$dir/logs
mkdir -p "$logs" "$dir/config/sway" "$dir/data" "$dir/cache" "$dir/home" "$dir/tmp"
mkdir -m 700 "$dir/runtime"
touch "$logs/sway.log" "$logs/keyboard.log" "$logs/dbus.log" "$logs/session.log"

sway_pid='' bus_pid='' keyboard_pid=''
a11y_bus=

# ---- helpers ---------------------------------------------------------------

nap_init

swaymsg_() { swaymsg -s "$SWAYSOCK" "$@" 2>/dev/null; }

# Pids of the Wayland clients that have windows in sway.
wayland_client_pids() {
  local tree pid
  [[ -n $sway_pid ]] && alive "$sway_pid" || return 0
  tree=$(swaymsg_ -r -t get_tree) || return 0
  while read -r pid; do
    pid=${pid##*:}
    pid=${pid//[!0-9]/}
    [[ -n $pid ]] && echo "$pid"
  done < <(grep -o '"pid": *[0-9]*' <<<"$tree")
}

cleanup() {
  ((cleaned)) && return
  cleaned=1
  trap '' INT TERM HUP
  # The compositor's clients, asked for while it still answers; it and the
  # held keyboard go last.
  local clients=()
  mapfile -t clients < <(wayland_client_pids)
  session_stop_all clients "$keyboard_pid" "$sway_pid"
}
session_traps

# ---- environment -----------------------------------------------------------

session_common_env
# Short, and the user's own: the caller's TMPDIR may be neither.
export TMPDIR=$dir/tmp
export QT_QPA_PLATFORM=wayland
export GDK_BACKEND=wayland
export XDG_SESSION_TYPE=wayland
export MOZ_ENABLE_WAYLAND=1
export DROVANE_DESKTOP_USER=$desktop_user DROVANE_DESKTOP_UID=$desktop_uid
if ((${#as_user[@]})); then
  export USER=$desktop_user LOGNAME=$desktop_user
  # Folders of root's PATH the user may not enter (in root's home) would turn
  # "command not found" into "permission denied".
  # shellcheck disable=SC2016
  PATH=$("${as_user[@]}" /bin/sh -c 'IFS=:; out=
    for d in $PATH; do [ -n "$d" ] && [ -x "$d" ] && out=$out${out:+:}$d; done
    printf %s "$out"') && [[ -n $PATH ]] || PATH=/usr/local/bin:/usr/bin:/bin
  export PATH
fi
# sway's IPC socket: sway takes this path when nothing exists there yet.
export SWAYSOCK=$XDG_RUNTIME_DIR/sway-ipc.sock
# Whatever would tie an application to the caller's desktop (X included:
# there is none here), or switch its accessibility off.
foreign=(DISPLAY XAUTHORITY WAYLAND_SOCKET I3SOCK NO_AT_BRIDGE SESSION_MANAGER
  DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN DBUS_SESSION_BUS_PID XDG_CURRENT_DESKTOP
  XDG_SESSION_DESKTOP GTK_USE_PORTAL QT_ACCESSIBILITY)
unset "${foreign[@]}" DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

# ---- compositor ------------------------------------------------------------

# No key bindings, no bar, no background or nag programs: every key
# combination and click reaches the applications. Windows float, keep the
# size they ask for and open centred with sway's title bar and a 2 px border
# (client-side decorated ones draw their own); focus moves on click or
# through IPC, never with the pointer.
cat >"$XDG_CONFIG_HOME/sway/config" <<'EOF'
output HEADLESS-1 resolution 1600x1200 position 0 0
xwayland disable
swaybg_command -
swaynag_command -
font monospace 10
default_border normal 2
default_floating_border normal 2
for_window [shell=".*"] floating enable
focus_follows_mouse no
mouse_warping none
EOF
if [[ ${DROVANE_DESKTOP_XWAYLAND:-0} == 1 ]]; then
  sed -i 's/^xwayland disable$/xwayland enable/' "$XDG_CONFIG_HOME/sway/config"
  printf 'exec sh -c %q\n' "echo \"\$DISPLAY\" > '$dir/x-display'" >>"$XDG_CONFIG_HOME/sway/config"
fi

# Root may join the private session bus too, as it may join the
# accessibility bus (at-spi2's own configuration allows root), so a root
# shell that sources the env file can use both, and teardown can ask them
# for their clients.
cat >"$XDG_CONFIG_HOME/session-bus.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default">
    <allow user="root"/>
  </policy>
</busconfig>
EOF

chown -R "$desktop_uid:$desktop_gid" "$dir" ||
  fail "cannot give $dir to $desktop_user"

t0=$(now_ms)
"${as_user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$XDG_CONFIG_HOME/sway/config" </dev/null >>"$logs/sway.log" 2>&1 9<&- &
sway_pid=$!
ipc_ready() { swaymsg_ -t get_version >/dev/null; }
wait_until "sway did not answer on its IPC socket" "$sway_pid" ipc_ready
output_ready() {
  local outputs
  outputs=$(swaymsg_ -r -t get_outputs) || return 1
  [[ $outputs == *'"name": "HEADLESS-1"'* && $outputs == *'"width": 1600'* ]]
}
wait_until "sway did not set up its output HEADLESS-1" "$sway_pid" output_ready
# The one Wayland socket in the private runtime folder is sway's.
socket_ready() {
  local s
  for s in "$XDG_RUNTIME_DIR"/wayland-*; do
    [[ -S $s ]] || continue
    WAYLAND_DISPLAY=${s##*/}
    return 0
  done
  return 1
}
wait_until "sway created no Wayland socket" "$sway_pid" socket_ready
export WAYLAND_DISPLAY

# XWayland, when asked for: sway starts it and hands its display to the
# programs it starts, one of which writes it down for the session.
if [[ ${DROVANE_DESKTOP_XWAYLAND:-0} == 1 ]]; then
  x_display_ready() {
    [[ -s $dir/x-display ]] || return 1
    DISPLAY=$(<"$dir/x-display")
    [[ $DISPLAY == :* ]]
  }
  wait_until "sway started no XWayland" "$sway_pid" x_display_ready
  export DISPLAY
fi

# ---- keyboard --------------------------------------------------------------

# A headless seat has no keyboard until some client creates a virtual one,
# and then no window has the keyboard focus: GTK 3 never calls a window
# active, and the first keys of a program that creates a keyboard get lost
# while applications set theirs up. A virtual keyboard held for the whole
# session (wtype sleeping: -s is in ms, below 2^32 us each) gives the seat
# one from the start, as a real desktop has. DROVANE_DESKTOP_KEYBOARD=0
# leaves the seat empty.
if [[ ${DROVANE_DESKTOP_KEYBOARD:-1} != 0 ]]; then
  command -v wtype >/dev/null ||
    fail "wtype (Debian package wtype) is needed to give the seat a keyboard; DROVANE_DESKTOP_KEYBOARD=0 does without"
  hold=()
  for ((i = 0; i < 100; i++)); do hold+=(-s 2000000); done
  "${as_user[@]}" wtype "${hold[@]}" </dev/null >>"$logs/keyboard.log" 2>&1 9<&- &
  keyboard_pid=$!
  keyboard_ready() { [[ $(swaymsg_ -r -t get_inputs) == *'"type": "keyboard"'* ]]; }
  wait_until "the seat got no keyboard" "$keyboard_pid" keyboard_ready
fi

# ---- session bus -----------------------------------------------------------

session_start_bus --config-file="$XDG_CONFIG_HOME/session-bus.conf"

# ---- accessibility bus -----------------------------------------------------

# There is no root window to publish the address on: atk-bridge and
# libatspi take AT_SPI_BUS_ADDRESS, Qt 5 asks org.a11y.Bus on the session
# bus (registered from here on).
session_a11y_bus

session_wake_registry

echo "started in $(($(now_ms) - t0)) ms on $WAYLAND_DISPLAY as $desktop_user ($desktop_uid)" \
  >>"$logs/session.log"

if [[ -n $env_file ]]; then
  # XWayland's display, when there is one, is the session's own.
  unset_list=()
  for v in "${foreign[@]}"; do [[ $v == DISPLAY && -n ${DISPLAY:-} ]] || unset_list+=("$v"); done
  write_env_file "$env_file" WAYLAND_DISPLAY ${DISPLAY:+DISPLAY} SWAYSOCK DBUS_SESSION_BUS_ADDRESS \
    AT_SPI_BUS_ADDRESS GTK_MODULES QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM \
    GDK_BACKEND XDG_SESSION_TYPE MOZ_ENABLE_WAYLAND XDG_CONFIG_HOME XDG_DATA_HOME \
    XDG_CACHE_HOME XDG_RUNTIME_DIR HOME TMPDIR GSETTINGS_BACKEND GIO_USE_VFS LANG LC_ALL \
    DROVANE_DESKTOP_DIR DROVANE_DESKTOP_USER DROVANE_DESKTOP_UID -- "${unset_list[@]}"
fi

# ---- the command -----------------------------------------------------------

# A checkout in a private home (root's is 0700) is out of the user's reach.
# COMMAND then runs as the caller, root, and so do the applications it
# starts: root may use the user's compositor and buses (see README.md).
if ((${#as_user[@]})) &&
  ! "${as_user[@]}" /bin/sh -c 'cd "$1" 2>/dev/null && command -v "$2" >/dev/null' _ "$PWD" "$1"; then
  echo "$desktop_user cannot run $1 from $PWD: it runs as $(id -un)" >>"$logs/session.log"
  as_user=()
  export USER=$(id -un) LOGNAME=$(id -un)
fi
run_command "$@"
cleanup
trap - EXIT
exit "$status"
