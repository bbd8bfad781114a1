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

# Functions called only through wait_until and the traps look unused to it;
# the shared helpers (session_lib.sh) use variables set here and set some.
# shellcheck disable=SC2317,SC2034,SC2154
# shellcheck source-path=SCRIPTDIR
set -uo pipefail

me=session.sh
# shellcheck source=session_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh" || exit 125

session_subreaper "${BASH_SOURCE[0]}" "$@"
session_args "$@"
set -- "${session_command[@]}"

# Every wait below is bounded by this many seconds, so a broken machine
# fails with a message instead of hanging a CI run.
step_timeout=${DROVANE_DESKTOP_TIMEOUT:-15}

session_dir drovane-desktop
logs=$dir/logs
mkdir -p "$logs" "$dir/config/openbox" "$dir/data" "$dir/cache" "$dir/home"
mkdir -m 700 "$dir/runtime"

xvfb_pid='' openbox_pid='' bus_pid=''
a11y_bus=

# ---- helpers ---------------------------------------------------------------

nap_init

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

cleanup() {
  ((cleaned)) && return
  cleaned=1
  trap '' INT TERM HUP
  # The X clients, asked for while the display still answers; the window
  # manager and the X server go last.
  local clients=()
  if [[ -n $xvfb_pid && -n ${DISPLAY:-} ]]; then
    mapfile -t clients < <(x_client_pids)
  fi
  session_stop_all clients "$openbox_pid" "$xvfb_pid"
}
session_traps

# ---- environment -----------------------------------------------------------

session_common_env
export QT_QPA_PLATFORM=xcb
export GDK_BACKEND=x11
export XDG_SESSION_TYPE=x11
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

session_start_bus --session

# ---- accessibility bus -----------------------------------------------------

session_a11y_bus
# Qt finds the accessibility bus reliably only through the root window
# property. The launcher sets it too when it can open the display; setting it
# here does not depend on how the launcher was built.
xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$a11y_bus" ||
  fail "could not set AT_SPI_BUS on the root window"

session_wake_registry

echo "started in $(($(now_ms) - t0)) ms on $DISPLAY" >>"$logs/session.log"

if [[ -n $env_file ]]; then
  write_env_file "$env_file" DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS GTK_MODULES \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM GDK_BACKEND XDG_SESSION_TYPE \
    XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR HOME \
    GSETTINGS_BACKEND GIO_USE_VFS LANG LC_ALL DROVANE_DESKTOP_DIR -- "${foreign[@]}"
fi

# ---- the command -----------------------------------------------------------

run_command "$@"
cleanup
trap - EXIT
exit "$status"
