#!/usr/bin/env bash
# Runs a command inside a private headless desktop: Xvfb, openbox, a session
# bus and the accessibility bus, all with private settings folders, so tests
# never see or touch a user's desktop, settings or buses.
#
#   session.sh [--keep-env-file FILE] -- COMMAND [ARGS...]
#
# Exits with COMMAND's status, or 125 when the desktop could not be started
# (the reason and the tails of the desktop's logs then go to stderr), or 2 on
# a usage error. Everything the script started is stopped by pid on the way
# out, whether COMMAND succeeded, failed or the script was interrupted.
#
# --keep-env-file FILE  write the session's environment to FILE as a script
#                       to source, once the desktop is up, so another shell
#                       can join it while COMMAND runs (FILE is left behind).
#
# DROVANE_DESKTOP_KEEP=1 keeps the private folder (logs, settings) and prints
# its path instead of removing it. DROVANE_DESKTOP_TIMEOUT (seconds, default
# 15) bounds each start-up step.

# Functions called only through wait_until and the traps look unused to it.
# shellcheck disable=SC2317
set -uo pipefail

me=session.sh

# Re-run as a child subreaper: whatever anything in the session leaves behind
# (a daemon that forks, a background job of COMMAND) is then re-parented to
# this script instead of init, so teardown finds it among its descendants.
if [[ ${DROVANE_DESKTOP_SUBREAPER:-} != "$$" ]]; then
  DROVANE_DESKTOP_SUBREAPER=$$ exec /usr/bin/python3 -S -c '
import ctypes, os, signal, sys
# Started with & from a script, this shell would ignore SIGINT and could not
# trap it; teardown on Ctrl-C or kill -INT needs it back.
signal.signal(signal.SIGINT, signal.SIG_DFL)
try:
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
except Exception:
    pass
os.execv("/bin/bash", ["bash"] + sys.argv[1:])' "${BASH_SOURCE[0]}" "$@"
fi
unset DROVANE_DESKTOP_SUBREAPER
usage() {
  echo "usage: $me [--keep-env-file FILE] -- COMMAND [ARGS...]" >&2
  exit 2
}

env_file=
while (($#)); do
  case $1 in
    --keep-env-file)
      (($# >= 2)) || usage
      env_file=$2
      shift 2
      ;;
    --keep-env-file=*)
      env_file=${1#*=}
      shift
      ;;
    --) shift; break ;;
    -h | --help) usage ;;
    -*) echo "$me: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
(($#)) || usage

# Every wait below is bounded by this many seconds, so a broken machine
# fails with a message instead of hanging a CI run.
step_timeout=${DROVANE_DESKTOP_TIMEOUT:-15}

# The buses' sockets live in this folder, and a socket path is limited to
# 107 bytes: a deep TMPDIR would break them, /tmp will not.
tmp=${TMPDIR:-/tmp}
((${#tmp} <= 48)) || tmp=/tmp
dir=$(mktemp -d "$tmp/drovane-desktop.XXXXXX") || {
  echo "$me: cannot create a temporary folder" >&2
  exit 125
}
logs=$dir/logs
mkdir -p "$logs" "$dir/config/openbox" "$dir/data" "$dir/cache" "$dir/home"
mkdir -m 700 "$dir/runtime"

xvfb_pid='' openbox_pid='' bus_pid='' cmd_pid=''
a11y_bus=
cleaned=0

# ---- helpers ---------------------------------------------------------------

alive() {
  # A killed process whose parent has not reaped it yet is a zombie: it is
  # gone for our purposes but kill -0 would still succeed on it.
  local stat
  { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

# Sleeps without forking a sleep(1) per poll: a read that times out on a
# FIFO nobody writes to.
mkfifo "$dir/nap"
exec 9<>"$dir/nap"
nap() { read -r -t "$1" -u 9 || true; }

now_ms() { local t=$EPOCHREALTIME; t=${t/./}; echo $((${t:0:-3})); }

fail() {
  echo "$me: $*" >&2
  local f
  for f in "$logs"/*.log; do
    [[ -s $f ]] || continue
    echo "---- last lines of ${f##*/}" >&2
    tail -n 20 "$f" >&2
  done
  exit 125
}

# wait_until DESCRIPTION PID COMMAND...: polls COMMAND until it succeeds;
# gives up when PID (the process that should make it true) dies or the step
# timeout passes.
wait_until() {
  local what=$1 pid=$2
  shift 2
  local deadline=$(($(now_ms) + step_timeout * 1000))
  until "$@"; do
    if [[ -n $pid ]] && ! alive "$pid"; then
      fail "$what: the process it waits for ($pid) exited"
    fi
    (($(now_ms) < deadline)) || fail "$what: no result after ${step_timeout}s"
    nap 0.02
  done
  # Where the start-up time goes, for when it grows.
  echo "$1 at $(($(now_ms) - t0)) ms" >>"$logs/session.log"
}

bus_call() {
  # bus_call ADDRESS DEST PATH METHOD [ARGS...]
  local address=$1 dest=$2 path=$3 method=$4
  shift 4
  dbus-send --bus="$address" --print-reply=literal --reply-timeout=2000 \
    --dest="$dest" "$path" "$method" "$@" 2>/dev/null
}

# Pids of every connection on a bus: the processes that joined the session
# through it (activated services, applications left running).
bus_pids() {
  local address=$1 names name pid
  names=$(bus_call "$address" org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames) || return 0
  for name in $names; do
    # Every owner of a well-known name also has a unique name.
    [[ $name == :* ]] || continue
    pid=$(bus_call "$address" org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name") || continue
    pid=${pid##* }
    [[ $pid =~ ^[0-9]+$ ]] && echo "$pid"
  done
}

# Pids of the X clients that still have windows managed on our display.
x_client_pids() {
  local ids id pid
  ids=$(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null) || return 0
  ids=${ids#*# }
  for id in ${ids//,/ }; do
    [[ $id == 0x* ]] || continue
    pid=$(xprop -id "$id" -notype _NET_WM_PID 2>/dev/null) || continue
    pid=${pid##* }
    [[ $pid =~ ^[0-9]+$ ]] && echo "$pid"
  done
}

# All processes below PID, deepest last.
descendants() {
  local -A kids=()
  local p pp
  while read -r p pp; do kids[$pp]+=" $p"; done < <(ps -eo pid=,ppid=)
  local queue=("$1") out=() cur
  while ((${#queue[@]})); do
    cur=${queue[0]}
    queue=("${queue[@]:1}")
    for p in ${kids[$cur]:-}; do
      out+=("$p")
      queue+=("$p")
    done
  done
  ((${#out[@]})) && printf '%s\n' "${out[@]}"
  return 0
}

# stop_pids PID...: TERM, a grace period, then KILL for whatever is left.
stop_pids() {
  local pids=() p
  for p in "$@"; do
    [[ $p =~ ^[0-9]+$ ]] || continue
    ((p > 1 && p != $$ && p != BASHPID)) || continue
    alive "$p" && pids+=("$p")
  done
  ((${#pids[@]})) || return 0
  kill -TERM "${pids[@]}" 2>/dev/null
  local deadline=$(($(now_ms) + 3000)) left
  while :; do
    left=()
    for p in "${pids[@]}"; do alive "$p" && left+=("$p"); done
    ((${#left[@]})) || return 0
    (($(now_ms) < deadline)) || break
    nap 0.02
  done
  kill -KILL "${left[@]}" 2>/dev/null
  deadline=$(($(now_ms) + 2000))
  for p in "${left[@]}"; do
    while alive "$p" && (($(now_ms) < deadline)); do nap 0.02; done
  done
}

cleanup() {
  ((cleaned)) && return
  cleaned=1
  trap '' INT TERM HUP
  local found=() daemons=() t_stop
  t_stop=$(now_ms)

  # Gathered while the display and the buses still answer. What runs in the
  # session (COMMAND and what it left, applications, activated services)
  # goes before the buses, the window manager and the X server, so nothing
  # is cut off from them half-way.
  if [[ -n $a11y_bus ]]; then
    local a11y_daemon
    a11y_daemon=$(bus_call "$a11y_bus" org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus)
    daemons+=("${a11y_daemon##* }")
    mapfile -t -O "${#found[@]}" found < <(bus_pids "$a11y_bus")
  fi
  if [[ -n $bus_pid && -n ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    mapfile -t -O "${#found[@]}" found < <(bus_pids "$DBUS_SESSION_BUS_ADDRESS")
  fi
  if [[ -n $xvfb_pid && -n ${DISPLAY:-} ]]; then
    mapfile -t -O "${#found[@]}" found < <(x_client_pids)
  fi
  [[ -n $cmd_pid ]] && found+=("$cmd_pid")
  mapfile -t -O "${#found[@]}" found < <(descendants $$)

  local first=() p d
  for p in "${found[@]}"; do
    for d in "${daemons[@]}" "$bus_pid" "$openbox_pid" "$xvfb_pid"; do
      [[ $p == "$d" ]] && continue 2
    done
    first+=("$p")
  done
  stop_pids "${first[@]}"
  stop_pids "${daemons[@]}" "$bus_pid"
  stop_pids "$openbox_pid"
  stop_pids "$xvfb_pid"
  # Whatever was started while the rest went down.
  mapfile -t found < <(descendants $$)
  stop_pids "${found[@]}"
  wait 2>/dev/null
  echo "stopped in $(($(now_ms) - t_stop)) ms" >>"$logs/session.log"

  if [[ ${DROVANE_DESKTOP_KEEP:-0} == 1 ]]; then
    echo "$me: kept $dir" >&2
  else
    rm -rf "$dir"
  fi
}

on_signal() {
  local status=$1
  cleanup
  trap - EXIT
  exit "$status"
}
trap cleanup EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

# ---- environment -----------------------------------------------------------

# Set before any daemon starts: services activated later by the buses inherit
# the daemons' environment, and must see the private folders and display too.
export XDG_CONFIG_HOME=$dir/config
export XDG_DATA_HOME=$dir/data
export XDG_CACHE_HOME=$dir/cache
export XDG_RUNTIME_DIR=$dir/runtime
export HOME=$dir/home
export GSETTINGS_BACKEND=memory
export GIO_USE_VFS=local
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export GTK_MODULES=gail:atk-bridge
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
export GDK_BACKEND=x11
export XDG_SESSION_TYPE=x11
export DROVANE_DESKTOP_DIR=$dir
# Whatever would tie an application to the caller's desktop, or switch its
# accessibility off.
foreign=(NO_AT_BRIDGE WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DESKTOP_STARTUP_ID
  DBUS_SESSION_BUS_PID XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP GTK_USE_PORTAL QT_ACCESSIBILITY)
unset "${foreign[@]}" DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY

# ---- X server --------------------------------------------------------------

t0=$(now_ms)
# -noreset: the server would otherwise reset, and drop the root properties
# set below, whenever its last client disconnects.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -dpi 96 \
  3>"$dir/display" </dev/null >"$logs/xvfb.log" 2>&1 9<&- &
xvfb_pid=$!
display_ready() { [[ $(<"$dir/display") == *[0-9]* ]] 2>/dev/null; }
wait_until "Xvfb did not report its display" "$xvfb_pid" display_ready
display=$(<"$dir/display")
export DISPLAY=:${display//[!0-9]/}

# ---- window manager --------------------------------------------------------

# Keeps openbox's look but binds no keys and no modifier+button clicks, so
# every key combination and click reaches the applications under test;
# clicks still focus and raise as usual, and frames can be moved and closed.
cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <placement>
    <policy>Smart</policy>
  </placement>
  <desktops>
    <number>1</number>
  </desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard/>
  <mouse>
    <context name="Titlebar">
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Titlebar Top Right Bottom Left TLCorner TRCorner BRCorner BLCorner">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
    </context>
    <context name="Top"><mousebind button="Left" action="Drag"><action name="Resize"><edge>top</edge></action></mousebind></context>
    <context name="Left"><mousebind button="Left" action="Drag"><action name="Resize"><edge>left</edge></action></mousebind></context>
    <context name="Right"><mousebind button="Left" action="Drag"><action name="Resize"><edge>right</edge></action></mousebind></context>
    <context name="Bottom"><mousebind button="Left" action="Drag"><action name="Resize"><edge>bottom</edge></action></mousebind></context>
    <context name="TRCorner BRCorner TLCorner BLCorner">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Middle" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Close Maximize Iconify">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Close"><mousebind button="Left" action="Click"><action name="Close"/></mousebind></context>
    <context name="Maximize"><mousebind button="Left" action="Click"><action name="ToggleMaximize"/></mousebind></context>
    <context name="Iconify"><mousebind button="Left" action="Click"><action name="Iconify"/></mousebind></context>
  </mouse>
</openbox_config>
EOF
openbox --sm-disable --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" \
  </dev/null >"$logs/openbox.log" 2>&1 9<&- &
openbox_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until "openbox did not take over the screen" "$openbox_pid" wm_ready

# ---- session bus -----------------------------------------------------------

# The socket lives in the private runtime folder rather than /tmp so nothing
# of the session is left where other sessions look.
exec 4>"$dir/bus.address" 5>"$dir/bus.pid"
dbus-daemon --session --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
  --print-address=4 --print-pid=5 </dev/null >>"$logs/dbus.log" 2>&1 9<&-
status=$?
exec 4>&- 5>&-
bus_pid=$(<"$dir/bus.pid")
bus_pid=${bus_pid//[!0-9]/}
if ((status != 0)) || [[ -z $bus_pid ]]; then
  fail "the session bus did not start (status $status)"
fi
address=$(<"$dir/bus.address")
address=${address%%$'\n'*}
[[ -n $address ]] || fail "the session bus printed no address"
export DBUS_SESSION_BUS_ADDRESS=$address

# ---- accessibility bus -----------------------------------------------------

# Asking for the address starts at-spi-bus-launcher through the session bus,
# which then owns org.a11y.Bus; launching it here instead could race that
# activation and leave two launchers.
a11y_address() {
  a11y_bus=$(bus_call "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress) || return 1
  a11y_bus=${a11y_bus//[[:space:]]/}
  [[ -n $a11y_bus ]]
}
wait_until "the accessibility bus did not answer GetAddress" "$bus_pid" a11y_address
export AT_SPI_BUS_ADDRESS=$a11y_bus
# Qt finds the accessibility bus reliably only through the root window
# property. The launcher sets it too when it can open the display; setting it
# here does not depend on how the launcher was built.
xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$a11y_bus" ||
  fail "could not set AT_SPI_BUS on the root window"

# The registry is activated on the accessibility bus by the first client;
# waking it now keeps that delay out of the first application's start and
# puts its connection where teardown finds it.
registry_up() {
  bus_call "$a11y_bus" org.a11y.atspi.Registry /org/a11y/atspi/registry \
    org.freedesktop.DBus.Peer.Ping >/dev/null
}
wait_until "the accessibility registry did not start" "$bus_pid" registry_up

echo "started in $(($(now_ms) - t0)) ms on $DISPLAY" >>"$logs/session.log"

if [[ -n $env_file ]]; then
  {
    echo "# environment of a drovane test desktop; source it to join the session"
    for v in DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS GTK_MODULES \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM GDK_BACKEND XDG_SESSION_TYPE \
      XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR HOME \
      GSETTINGS_BACKEND GIO_USE_VFS LANG LC_ALL DROVANE_DESKTOP_DIR; do
      printf 'export %s=%q\n' "$v" "${!v}"
    done
    echo "unset ${foreign[*]}"
  } >"$env_file" || fail "cannot write $env_file"
fi

# ---- the command -----------------------------------------------------------

# A background job in a script ignores SIGINT; the wrapper restores the
# default so COMMAND (and a Python inside it) reacts to Ctrl-C as it would in
# the foreground. Running in the background keeps this script free to handle
# signals while COMMAND runs. Stdin is handed on when there is one.
restore_signals='import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
signal.signal(signal.SIGQUIT, signal.SIG_DFL)
try:
    os.execvp(sys.argv[1], sys.argv[1:])
except OSError as e:
    sys.stderr.write("session.sh: %s: %s\n" % (sys.argv[1], e.strerror))
    sys.exit(127)'
if { exec {probe}<&0; } 2>/dev/null; then
  exec {probe}<&-
  /usr/bin/python3 -S -c "$restore_signals" "$@" <&0 9<&- &
else
  /usr/bin/python3 -S -c "$restore_signals" "$@" </dev/null 9<&- &
fi
cmd_pid=$!
wait "$cmd_pid"
status=$?
# Reaped: its pid may be reused from here on.
cmd_pid=
cleanup
trap - EXIT
exit "$status"
