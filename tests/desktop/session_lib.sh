# Shell helpers shared by the private test desktops: tests/desktop/session.sh
# (X11) and tests/wayland/session.sh (sway). Sourced, never run; bash only.
#
# The sourcing script sets, before it calls them:
#   me            its name, for messages
#   dir, logs     its private folder and the folder of its logs (*.log)
#   step_timeout  seconds a start-up step may take (wait_until)
#   t0            start of the start-up in ms (now_ms), for session.log
#   as_user       optional: a command prefix (array) that runs a program as
#                 the session's user; empty runs it as the caller
# and defines cleanup, which the traps of session_traps call.

# shellcheck shell=bash
# Functions called only through wait_until and the traps look unused to it;
# the variables above are the sourcing script's.
# shellcheck disable=SC2317,SC2034,SC2154
as_user=()
cmd_pid=''
cleaned=0

# session_subreaper SCRIPT [ARGS...]: re-runs SCRIPT with ARGS as a child
# subreaper, unless this already is that run. Whatever anything in the
# session leaves behind (a daemon that forks, a background job of COMMAND) is
# then re-parented to the script instead of init, so teardown finds it among
# its descendants.
session_subreaper() {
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
os.execv("/bin/bash", ["bash"] + sys.argv[1:])' "$@"
  fi
  unset DROVANE_DESKTOP_SUBREAPER
}

usage() {
  echo "usage: $me [--keep-env-file FILE] -- COMMAND [ARGS...]" >&2
  exit 2
}

# session_args ARGS...: the options; sets env_file and session_command (an array).
session_args() {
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
  session_command=("$@")
}

# session_dir PREFIX: creates the private folder (mode 0700) and sets dir.
session_dir() {
  # The buses' sockets live in this folder, and a socket path is limited to
  # 107 bytes: a deep TMPDIR would break them, /tmp will not.
  local tmp=${TMPDIR:-/tmp}
  ((${#tmp} <= 48)) || tmp=/tmp
  dir=$(mktemp -d "$tmp/$1.XXXXXX") || {
    echo "$me: cannot create a temporary folder" >&2
    exit 125
  }
}

alive() {
  # A killed process whose parent has not reaped it yet is a zombie: it is
  # gone for our purposes but kill -0 would still succeed on it.
  local stat
  { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

# Sleeps without forking a sleep(1) per poll: a read that times out on a
# FIFO nobody writes to. nap_init creates the FIFO in $dir and keeps it open
# on fd 9, which the children started here are not given (9<&-).
nap_init() {
  mkfifo "$dir/nap"
  exec 9<>"$dir/nap"
}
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

# The pid of the daemon behind a bus.
bus_daemon_pid() {
  local pid
  pid=$(bus_call "$1" org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus)
  echo "${pid##* }"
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

# The end of the session, whatever ends it: cleanup (defined by the script)
# on exit, and the status of the signal on INT, TERM and HUP.
on_signal() {
  local status=$1
  cleanup
  trap - EXIT
  exit "$status"
}
session_traps() {
  trap cleanup EXIT
  trap 'on_signal 130' INT
  trap 'on_signal 143' TERM
  trap 'on_signal 129' HUP
}

# session_keep_or_remove: the private folder goes, unless
# DROVANE_DESKTOP_KEEP=1 asks to keep it (its path then goes to stderr).
session_keep_or_remove() {
  if [[ ${DROVANE_DESKTOP_KEEP:-0} == 1 ]]; then
    echo "$me: kept $dir" >&2
  else
    rm -rf "$dir"
  fi
}

# write_env_file FILE VARIABLE... -- UNSET...: the session's environment as
# a script to source: an export line per VARIABLE, one unset line.
write_env_file() {
  local file=$1 v
  shift
  {
    echo "# environment of a drovane test desktop; source it to join the session"
    for v in "$@"; do
      [[ $v == -- ]] && break
      printf 'export %s=%q\n' "$v" "${!v}"
    done
    while (($#)) && [[ $1 != -- ]]; do shift; done
    (($#)) && shift
    (($#)) && echo "unset $*"
  } >"$file" || fail "cannot write $file"
}

# run_command COMMAND [ARGS...]: runs COMMAND (as the session's user when
# as_user says so) and waits for it; sets status to its exit status.
#
# A background job in a script ignores SIGINT; the wrapper restores the
# default so COMMAND (and a Python inside it) reacts to Ctrl-C as it would in
# the foreground. Running in the background keeps this script free to handle
# signals while COMMAND runs. Stdin is handed on when there is one.
run_command() {
  local restore_signals='import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
signal.signal(signal.SIGQUIT, signal.SIG_DFL)
try:
    os.execvp(sys.argv[2], sys.argv[2:])
except OSError as e:
    sys.stderr.write("%s: %s: %s\n" % (sys.argv[1], sys.argv[2], e.strerror))
    sys.exit(127)'
  local probe
  if { exec {probe}<&0; } 2>/dev/null; then
    exec {probe}<&-
    "${as_user[@]}" /usr/bin/python3 -S -c "$restore_signals" "$me" "$@" <&0 9<&- &
  else
    "${as_user[@]}" /usr/bin/python3 -S -c "$restore_signals" "$me" "$@" </dev/null 9<&- &
  fi
  cmd_pid=$!
  wait "$cmd_pid"
  status=$?
  # Reaped: its pid may be reused from here on.
  cmd_pid=
}

# session_stop_all CLIENTS SERVER...: stops everything the session started,
# by pid, in an order that cuts nothing off half-way. What runs in the
# session goes first: COMMAND and what it left, the buses' clients
# (applications, activated services) and the desktop's clients named by
# the array CLIENTS, all gathered while the buses still answer. Then the
# buses, then each SERVER in the order given (the desktop's own programs),
# then session_stop_rest.
session_stop_all() {
  local -n session_clients=$1
  shift
  local t_stop found=("${session_clients[@]}") daemons=()
  t_stop=$(now_ms)
  if [[ -n $a11y_bus ]]; then
    daemons+=("$(bus_daemon_pid "$a11y_bus")")
    mapfile -t -O "${#found[@]}" found < <(bus_pids "$a11y_bus")
  fi
  if [[ -n $bus_pid && -n ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    mapfile -t -O "${#found[@]}" found < <(bus_pids "$DBUS_SESSION_BUS_ADDRESS")
  fi
  [[ -n $cmd_pid ]] && found+=("$cmd_pid")
  mapfile -t -O "${#found[@]}" found < <(descendants $$)

  local first=() p d
  for p in "${found[@]}"; do
    for d in "${daemons[@]}" "$bus_pid" "$@"; do
      [[ $p == "$d" ]] && continue 2
    done
    first+=("$p")
  done
  stop_pids "${first[@]}"
  stop_pids "${daemons[@]}" "$bus_pid"
  for d in "$@"; do stop_pids "$d"; done
  session_stop_rest "$t_stop"
}

# The end of a teardown, once the session's own processes were stopped:
# whatever was started while they went down, then the private folder.
# $1: when the teardown began (now_ms).
session_stop_rest() {
  local found
  mapfile -t found < <(descendants $$)
  stop_pids "${found[@]}"
  wait 2>/dev/null
  echo "stopped in $(($(now_ms) - $1)) ms" >>"$logs/session.log"
  session_keep_or_remove
}

# The environment both desktops give their programs: private folders, and
# accessibility on in every toolkit. Set before any daemon starts: services
# the buses activate later inherit the daemons' environment.
session_common_env() {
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
  export DROVANE_DESKTOP_DIR=$dir
}

# The session bus, started with the dbus-daemon options given (as the
# session's user where as_user says so); sets bus_pid and exports
# DBUS_SESSION_BUS_ADDRESS. The socket lives in the private runtime folder
# rather than /tmp so nothing of the session is left where other sessions
# look.
session_start_bus() {
  local status address
  exec 4>"$dir/bus.address" 5>"$dir/bus.pid"
  "${as_user[@]}" dbus-daemon "$@" --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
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
}

# The accessibility bus's address, once it answers; sets a11y_bus and
# exports AT_SPI_BUS_ADDRESS. Asking for the address starts
# at-spi-bus-launcher through the session bus, which then owns org.a11y.Bus;
# launching it here instead could race that activation and leave two
# launchers.
session_a11y_bus() {
  a11y_address() {
    a11y_bus=$(bus_call "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress) || return 1
    a11y_bus=${a11y_bus//[[:space:]]/}
    [[ -n $a11y_bus ]]
  }
  wait_until "the accessibility bus did not answer GetAddress" "$bus_pid" a11y_address
  export AT_SPI_BUS_ADDRESS=$a11y_bus
}

# The registry is activated on the accessibility bus by the first client;
# waking it now keeps that delay out of the first application's start and
# puts its connection where teardown finds it.
session_wake_registry() {
  registry_up() {
    bus_call "$a11y_bus" org.a11y.atspi.Registry /org/a11y/atspi/registry \
      org.freedesktop.DBus.Peer.Ping >/dev/null
  }
  wait_until "the accessibility registry did not start" "$bus_pid" registry_up
}

