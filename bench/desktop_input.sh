#!/usr/bin/env bash
# What drovane's X11 input costs on a real (headless) desktop, next to the
# usual alternative of one xdotool process per action:
#
#   bench/desktop_input.sh [BUILD_DIR]     (default: build/bench)
#
# Build first:
#   cmake -S . -B build/bench -G Ninja -DDROVANE_BENCH=ON -DDROVANE_TESTS=OFF
#   cmake --build build/bench --target drovane
#
# It re-runs itself inside tests/desktop/session.sh, so everything happens on
# a private Xvfb + openbox that is torn down afterwards, and drives the GTK
# fixture (tests/desktop/fixture_gtk.py), whose log says what arrived.
# Needs xdotool; xev, when present, counts the keyboard-map changes.
#
# 1. Per command: 1,000 moves and 200 clicks through one drovane loop, and
#    the same with one xdotool process per command. xdotool's manual gives
#    its click a fixed 12 ms between press and release and says --delay
#    only spaces repeated clicks; both its default and --delay 0 are
#    measured, since the manual is not the whole story. Moves alternate
#    across the pad's edge and clicks between two spots of the pad, so the
#    fixture logs one crossing per move and one single press per click:
#    delivery is counted and its end timed. A drovane click waits for the
#    window manager to have seen each press (a frame-extents round trip);
#    that wait is part of its figure. CPU times come from wait4, and for
#    xdotool include the shell loop that starts it, as a host's would.
# 2. Typing: 1,000 characters, half of them outside the keymap (Greek,
#    Cyrillic, CJK, emoji: far more distinct characters than the spare keys
#    hold, so they are refilled many times), as one text command into the
#    fixture's entry: characters per second, characters lost or wrong (the
#    entry's last text against what was sent), and the CPU time openbox,
#    Xvfb and the fixture spent until they were idle again, since every
#    keymap change makes each client reread the map and they may lag well
#    behind. Then an ASCII-only control (no keymap change), and the mixed
#    text again under openbox's stock configuration, whose key bindings
#    make it regrab keys on each change.
# 3. Memory: one loop running 100,000 commands (moves, scrolls aimed at a
#    process that cannot exist, unknown key names, accessibility clicks that
#    answer "0"), its resident size at checkpoints and its peak.
#
# The figures are reported, never judged: the exit status says only whether
# they could be taken. About three minutes; DESKTOP_INPUT_PARTS="1 3" runs
# only some parts, DROVANE_DESKTOP_KEEP=1 keeps the session's folder with the
# fixture's logs (in bench-input/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
py=/usr/bin/python3
helper=$here/desktop_input_helper.py
me=desktop_input.sh

if [[ ${1:-} != --inside-desktop ]]; then
  build=${1:-$root/build/bench}
  if [[ ! -d $build ]]; then
    echo "$me: no build folder $build" >&2
    exit 2
  fi
  build=$(cd "$build" && pwd)
  bin=$build/src/command/drovane
  if [[ ! -x $bin ]]; then
    echo "$me: no $bin; build the drovane target first" >&2
    exit 2
  fi
  command -v xdotool >/dev/null || { echo "$me: xdotool is needed" >&2; exit 2; }
  exec "$root/tests/desktop/session.sh" -- "$BASH" "${BASH_SOURCE[0]}" --inside-desktop "$bin" </dev/null
fi
bin=$2
# Which parts to run, for work on one of them: DESKTOP_INPUT_PARTS="1 3".
parts=${DESKTOP_INPUT_PARTS:-1 2 3}

work=$DROVANE_DESKTOP_DIR/bench-input
mkdir -p "$work"
# Bounds every wait on the desktop, so a broken run ends instead of hanging.
wait_s=20

fixture_pid='' stock_wm_pid='' xev_pid=''

alive() {
  local stat
  # read rather than $(<...): under set -e, bash 5.2 exits when the latter
  # cannot open its file, and the process may be gone.
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

stop_pid() {
  local pid=$1 i
  [[ -n $pid ]] && alive "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 150; i++)); do
    alive "$pid" || break
    sleep 0.02
  done
  alive "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop_pid "$xev_pid"
  stop_pid "$fixture_pid"
  stop_pid "$stock_wm_pid"
}
trap cleanup EXIT

now() { echo "$EPOCHREALTIME"; }
calc() { awk "BEGIN { printf \"$1\n\", $2 }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
say() { printf '%s\n' "$*"; }

# ---- the fixture -----------------------------------------------------------

log='' client_x=0 client_y=0
start_fixture() {
  stop_pid "$fixture_pid"
  log=$work/fixture-$1.jsonl
  "$py" "$root/tests/desktop/fixture_gtk.py" --log "$log" --one-window \
    >"$work/fixture-$1.out" 2>&1 &
  fixture_pid=$!
  local ready active
  ready=$("$py" "$helper" ready "$log" "$wait_s")
  read -r _ _ client_x client_y _ _ active <<<"$ready"
  # The fixture gives up waiting for the window manager after 10 s; its
  # figures are then from an unmanaged window.
  [[ $active == "Drovane Fixture" ]] || say "  (the fixture's window was not active when it started)"
}

count() { "$py" "$helper" count "$log" "$1"; }
lines_now() { count 0 | awk '{ print $5 }'; }

# Waits until the log shows WANT of a field (1 press, 3 release, 4 crossing)
# after line FROM; prints the count line.
await_count() {
  local from=$1 field=$2 want=$3 c deadline
  deadline=$(calc '%d' "$(now) + $wait_s")
  while :; do
    c=$(count "$from")
    (($(echo "$c" | awk -v f="$field" '{ print $f }') >= want)) && break
    (($(calc '%d' "$(now)") < deadline)) || break
    sleep 0.05
  done
  echo "$c"
}

# ---- processes of the session ----------------------------------------------

# utime+stime in clock ticks, and the scheduler's run time in ns (finer).
cpu_of() {
  local stat fields ns=0
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || { echo "0 0"; return 0; }
  read -ra fields <<<"${stat##*) }"
  [[ -r /proc/$1/schedstat ]] && read -r ns _ <"/proc/$1/schedstat"
  echo "$((fields[11] + fields[12])) $ns"
}
ticks=$(getconf CLK_TCK)

# Run time in ns, from the scheduler where it says, else from the ticks.
ns_of() {
  local ns t
  if { read -r ns _ <"/proc/$1/schedstat"; } 2>/dev/null; then
    echo "$ns"
  else
    read -r t _ <<<"$(cpu_of "$1")"
    echo $((t * 1000000000 / ticks))
  fi
}

# Waits until none of the PIDs has used more than 2 ms of CPU in a quarter of
# a second, twice running: the window manager and the fixture can be far
# behind the events drovane sent, and what they still do is part of the
# cost, and must not spill into the next measurement.
await_idle() {
  local -A last=()
  local p n busy quiet=0 deadline
  for p; do last[$p]=$(ns_of "$p"); done
  deadline=$(calc '%d' "$(now) + 90")
  while (($(calc '%d' "$(now)") < deadline)); do
    sleep 0.25
    busy=0
    for p; do
      alive "$p" || continue
      n=$(ns_of "$p")
      ((n - last[$p] > 2000000)) && busy=1
      last[$p]=$n
    done
    if ((busy)); then quiet=0; else quiet=$((quiet + 1)); fi
    ((quiet < 2)) || return 0
  done
  say "  (still busy after 90 s: $*)"
  return 0
}
cpu_ms() {  # BEFORE AFTER: "ticks-ms ns-ms"
  local b a
  read -ra b <<<"$1"
  read -ra a <<<"$2"
  calc '%.1f %.1f' "($((a[0] - b[0]))) * 1000 / $ticks, ($((a[1] - b[1]))) / 1e6"
}

# The session's window manager and X server are children of session.sh,
# an ancestor of this script; openbox does not put its pid on its check
# window, so it is found by its parent.
session_child() {
  local name=$1 p=$$ pid comm
  while [[ $p -gt 1 ]]; do
    while read -r pid comm; do
      [[ $comm == "$name" ]] && { echo "$pid"; return 0; }
    done < <(ps -o pid=,comm= --ppid "$p")
    p=$(awk '{ print $4 }' "/proc/$p/stat")
  done
  return 1
}

wm_check() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }'; }

# ---- part 1: per command ---------------------------------------------------

# run_set NAME N FIELD STDIN COMMAND...: runs COMMAND once, then waits for the
# fixture to have logged N of FIELD (see count); sets r_wall r_user r_sys
# r_status r_seen r_multi, and r_delivered: seconds from the start to the
# last event logged.
run_set() {
  local name=$1 n=$2 field=$3 input=$4
  shift 4
  local from t0 out c f
  from=$(lines_now)
  t0=$(now)
  out=$("$py" "$helper" run 300 "$input" "$work/$name.out" -- "$@")
  read -r r_wall r_user r_sys r_status <<<"$out"
  [[ $r_status == 0 ]] || say "  $name: exit status $r_status"
  c=$(await_count "$from" "$field" "$n")
  read -ra f <<<"$c"
  r_seen=${f[field - 1]} r_multi=${f[1]}
  r_delivered=$(calc '%.6f' "${f[5]} - $t0")
}

multi_note() { ((r_multi == 0)) || echo " (+$r_multi double-click presses)"; }

measure_drovane() {  # KIND N FIELD FILE
  local kind=$1 n=$2 field=$3 file=$4 walls=() cpus=() dels=() seen=() rep
  for rep in 1 2 3; do
    park
    run_set "drovane-$kind-$rep" "$n" "$field" "$file" "$bin"
    walls+=("$r_wall") cpus+=("$(calc '%.6f' "$r_user + $r_sys")") dels+=("$r_delivered")
    seen+=("$r_seen")
    say "  drovane, $kind run $rep: $(calc '%.1f' "$r_wall * 1000") ms wall," \
      "$(calc '%.1f' "($r_user + $r_sys) * 1000") ms CPU; fixture logged $r_seen of $n$(multi_note)," \
      "the last $(calc '%.0f' "$r_delivered * 1000") ms after the start"
  done
  fig[d_${kind}_wall]=$(calc '%.6f' "$(median "${walls[@]}") / $n")
  fig[d_${kind}_net]=$(calc '%.6f' "($(median "${walls[@]}") - ${fig[d_start]}) / $n")
  fig[d_${kind}_cpu]=$(calc '%.6f' "$(median "${cpus[@]}") / $n")
  fig[d_${kind}_del]=$(calc '%.6f' "$(median "${dels[@]}") / $n")
  fig[d_${kind}_seen]=$(IFS=/; echo "${seen[*]}")
}

measure_xdotool() {  # NAME LABEL N FIELD FILE SCRIPT
  local name=$1 label=$2 n=$3 field=$4 file=$5 script=$6
  park
  run_set "$name" "$n" "$field" "$file" bash -c "$script"
  fig[${name}_wall]=$(calc '%.6f' "$r_wall / $n")
  fig[${name}_cpu]=$(calc '%.6f' "($r_user + $r_sys) / $n")
  fig[${name}_seen]=$r_seen
  say "  $label: $(calc '%.2f' "$r_wall") s wall, $(calc '%.2f' "$r_user + $r_sys") s CPU" \
    "(xdotool and the loop's forks); fixture logged $r_seen of $n$(multi_note)"
}

part_pointer() {
  say ""
  say "== 1. per command: 1,000 moves and 200 clicks"
  start_fixture pointer
  local pad_x=$((client_x + 6)) pad_y=$((client_y + 77)) i
  # In the pad and just below it, in the window: every move crosses the
  # pad's edge, which the fixture logs.
  local in_x=$((pad_x + 43)) in_y=$((pad_y + 60)) out_x=$((pad_x + 43)) out_y=$((pad_y + 173))
  # Two spots of the pad, farther apart than a double click allows, so each
  # press is logged as a single click.
  local c1_x=$((pad_x + 50)) c2_x=$((pad_x + 150)) c_y=$((pad_y + 60))
  for ((i = 0; i < 500; i++)); do
    printf '{"kind":"move","x":%d,"y":%d}\n{"kind":"move","x":%d,"y":%d}\n' \
      "$in_x" "$in_y" "$out_x" "$out_y"
  done >"$work/moves.jsonl"
  for ((i = 0; i < 500; i++)); do
    printf '%d %d\n%d %d\n' "$in_x" "$in_y" "$out_x" "$out_y"
  done >"$work/moves.xy"
  for ((i = 0; i < 100; i++)); do
    printf '{"kind":"click","x":%d,"y":%d}\n{"kind":"click","x":%d,"y":%d}\n' \
      "$c1_x" "$c_y" "$c2_x" "$c_y"
  done >"$work/clicks.jsonl"
  for ((i = 0; i < 100; i++)); do
    printf '%d %d\n%d %d\n' "$c1_x" "$c_y" "$c2_x" "$c_y"
  done >"$work/clicks.xy"
  # Off the pad between runs, so each run's first move crosses into it.
  park() { xdotool mousemove "$out_x" "$out_y"; sleep 0.2; }

  # Start-up alone, to tell it apart from the per-command cost.
  local starts=() out
  for ((i = 0; i < 5; i++)); do
    out=$("$py" "$helper" run 30 /dev/null "$work/empty.out" -- "$bin")
    starts+=("${out%% *}")
  done
  fig[d_start]=$(median "${starts[@]}")
  say "  drovane started and ended with no command: $(calc '%.1f' "${fig[d_start]} * 1000") ms (median of 5)"

  measure_drovane move 1000 4 "$work/moves.jsonl"
  # shellcheck disable=SC2016  # expanded by the inner shell
  measure_xdotool x_move "xdotool mousemove x 1,000" 1000 4 "$work/moves.xy" \
    'while read -r x y; do xdotool mousemove "$x" "$y"; done'
  measure_drovane click 200 1 "$work/clicks.jsonl"
  # shellcheck disable=SC2016
  measure_xdotool x_click "xdotool mousemove X Y click 1 x 200" 200 1 "$work/clicks.xy" \
    'while read -r x y; do xdotool mousemove "$x" "$y" click 1; done'
  # shellcheck disable=SC2016
  measure_xdotool x_click0 "xdotool mousemove X Y click --delay 0 1 x 200" 200 1 "$work/clicks.xy" \
    'while read -r x y; do xdotool mousemove "$x" "$y" click --delay 0 1; done'
  stop_pid "$fixture_pid"
  fixture_pid=''
}

# ---- part 2: typing --------------------------------------------------------

# type_run NAME TEXT_NAME WM_PID: a fresh fixture, one text command, then
# what arrived and what it cost the other processes.
type_run() {
  local name=$1 text=$2 wm=$3 xvfb
  xvfb=$(session_child Xvfb)
  start_fixture "$name"
  # A click in the entry makes sure it has the keyboard, whatever the window
  # manager did on start-up.
  printf '{"kind":"click","x":%d,"y":%d}\n' "$((client_x + 173))" "$((client_y + 48))" |
    "$bin" >/dev/null
  sleep 0.3
  # Without XKB, Xlib hands xev the core MappingNotify of every change of the
  # keyboard map, which counts how often each client had to reread it.
  local watch=''
  if command -v xev >/dev/null; then
    XKB_DISABLE=1 xev -root -event property >"$work/$name.xev" 2>&1 &
    xev_pid=$! watch=1
    sleep 0.3
  fi
  local from wm0 wm1 x0 x1 f0 f1 t0 out end
  await_idle "$wm" "$xvfb" "$fixture_pid"
  from=$(lines_now)
  wm0=$(cpu_of "$wm") x0=$(cpu_of "$xvfb") f0=$(cpu_of "$fixture_pid")
  t0=$(now)
  out=$("$py" "$helper" run 120 "$work/$text.jsonl" "$work/$name.out" -- "$bin")
  read -r r_wall r_user r_sys r_status <<<"$out"
  await_idle "$wm" "$xvfb" "$fixture_pid"
  end=$("$py" "$helper" settle "$log" "$from" "$work/$text.txt" "$wait_s")
  wm1=$(cpu_of "$wm") x1=$(cpu_of "$xvfb") f1=$(cpu_of "$fixture_pid")
  local maps=n/a batches=n/a
  if [[ -n $watch ]]; then
    stop_pid "$xev_pid"
    xev_pid=''
    maps=$(grep -c '^MappingNotify' "$work/$name.xev" || true)
    # Every batch, and the restoring at the end, rewrites the lowest spare
    # key; other notifications come from the same batches.
    batches=$(awk '/request MappingKeyboard/ { sub(",", "", $4); if ($4 > 8) n[$4]++ }
      END { low = 256; for (k in n) if (k + 0 < low) low = k + 0; print (low < 256 ? n[low] - 1 : 0) }' \
      "$work/$name.xev")
  fi
  local cmp got lost extra first sample
  cmp=$("$py" "$helper" compare "$log" "$from" "$work/$text.txt")
  read -r got lost extra first sample <<<"$cmp"
  local wm_ms x_ms f_ms
  wm_ms=$(cpu_ms "$wm0" "$wm1") x_ms=$(cpu_ms "$x0" "$x1") f_ms=$(cpu_ms "$f0" "$f1")
  fig[${name}_cps]=$(calc '%.0f' "$t_len / $r_wall")
  fig[${name}_dcps]=$(calc '%.0f' "$t_len / ($end - $t0)")
  fig[${name}_lost]=$lost
  fig[${name}_extra]=$extra
  fig[${name}_wm]=${wm_ms#* }
  fig[${name}_x]=${x_ms#* }
  fig[${name}_f]=${f_ms#* }
  fig[${name}_maps]=$maps
  fig[${name}_batches]=$batches
  say "  $4:"
  say "    drovane $(calc '%.2f' "$r_wall") s wall, $(calc '%.2f' "$r_user + $r_sys") s CPU" \
    "(exit status $r_status); the entry's last change $(calc '%.2f' "$end - $t0") s after the start"
  say "    ${fig[${name}_cps]} chars/s sent, ${fig[${name}_dcps]} chars/s seen by the fixture;" \
    "$maps keyboard-map notifications from $batches batches of spare keys"
  local where=''
  [[ -n $sample ]] && where="; first difference at character $first: $sample"
  say "    the entry has $got chars: $lost of those sent lost, $extra not sent$where"
  say "    CPU until all were idle again, ms (clock ticks / scheduler): openbox $wm_ms," \
    "Xvfb $x_ms, fixture $f_ms"
  if [[ $maps =~ ^[0-9]+$ ]] && ((maps > 0)); then
    say "    openbox: $(calc '%.1f' "${wm_ms#* } / $maps") ms per keyboard-map notification"
  fi
}

part_typing() {
  say ""
  say "== 2. typing 1,000 characters with one text command"
  read -r t_len t_foreign t_distinct < <("$py" "$helper" text 1000 "$work/text.jsonl" "$work/text.txt")
  "$py" "$helper" text 1000 "$work/ascii.jsonl" "$work/ascii.txt" --ascii >/dev/null
  local spare
  spare=$(xmodmap -pke | awk 'NF == 3 && $1 == "keycode"' | wc -l)
  say "  the text: $t_len characters, $t_foreign outside ASCII ($t_distinct distinct);" \
    "$spare keycodes without symbols here hold two characters each per keymap change"
  local harness_wm
  harness_wm=$(session_child openbox) || { echo "$me: the session's openbox not found" >&2; exit 1; }
  type_run typed_mixed text "$harness_wm" "half outside the keymap, the harness's openbox (no key bindings)"
  type_run typed_ascii ascii "$harness_wm" "ASCII only (no keymap change), the harness's openbox"

  # openbox's stock configuration: an openbox of ours replaces the session's
  # (which then exits by itself) and is stopped by pid at the end. Last,
  # because the harness's openbox does not come back.
  local stock_rc=/etc/xdg/openbox/rc.xml old_check i
  if [[ ! -r $stock_rc ]]; then
    say "  no $stock_rc: no figures for openbox's stock configuration"
  else
    old_check=$(wm_check)
    openbox --replace --sm-disable --config-file "$stock_rc" \
      </dev/null >"$work/openbox-stock.log" 2>&1 &
    stock_wm_pid=$!
    for ((i = 0; i < wait_s * 20; i++)); do
      [[ $(wm_check) != "$old_check" ]] && ! alive "$harness_wm" && break
      sleep 0.05
    done
    if alive "$stock_wm_pid" && [[ -n $(wm_check) && $(wm_check) != "$old_check" ]]; then
      type_run typed_stock text "$stock_wm_pid" \
        "half outside the keymap, openbox with $stock_rc ($(grep -c '<keybind ' "$stock_rc") key bindings)"
    else
      say "  openbox with $stock_rc did not take over: no figures for it"
    fi
  fi
  stop_pid "$fixture_pid"
  fixture_pid=''
}

# ---- part 3: memory --------------------------------------------------------

part_memory() {
  say ""
  say "== 3. memory: 100,000 commands through one loop"
  # Above pid_max no process can ever have the pid.
  local absent_pid mem
  read -r absent_pid </proc/sys/kernel/pid_max
  absent_pid=$((absent_pid + 1000))
  mem=$("$py" "$helper" memory 240 "$absent_pid" "$bin")
  say "$mem" | awk '
    $1 == "checkpoint" { printf "  after %6d commands: VmRSS %5d kB, VmHWM %5d kB, %5.1f s\n", $2, $3, $4, $5 }
    $1 == "end" { printf "  CPU %.2f s user + %.2f s sys; %d answers, %d of them \"0\"; exit status %d\n", $2, $3, $4, $5, $6 }'
  fig[m_rss10k]=$(echo "$mem" | awk '$1 == "checkpoint" && $2 == 10000 { print $3 }')
  fig[m_rss100k]=$(echo "$mem" | awk '$1 == "checkpoint" && $2 == 100000 { print $3 }')
  fig[m_hwm]=$(echo "$mem" | awk '$1 == "checkpoint" && $2 == 100000 { print $4 }')
  fig[m_time]=$(echo "$mem" | awk '$1 == "checkpoint" && $2 == 100000 { print $5 }')
}

# ---- summary ---------------------------------------------------------------

have() { [[ -n ${fig[$1]:-} ]]; }
us() { calc '%.1f' "${fig[$1]} * 1e6"; }
ratio() { calc '%.0f' "${fig[$1]} / ${fig[$2]}"; }
row() { printf '%-46s %12s %12s\n' "$@"; }

summary() {
  say ""
  say "== summary"
  if have d_move_wall; then
    row "per command (drovane: median of 3 runs)" "wall us" "CPU us"
    row "drovane move, 1,000 in one loop" "$(us d_move_wall)" "$(us d_move_cpu)"
    row "  the same less drovane's start-up" "$(us d_move_net)"
    row "xdotool mousemove, a process each" "$(us x_move_wall)" "$(us x_move_cpu)"
    row "  xdotool / drovane" "$(ratio x_move_wall d_move_wall)x" "$(ratio x_move_cpu d_move_cpu)x"
    row "drovane click, 200 in one loop" "$(us d_click_wall)" "$(us d_click_cpu)"
    row "  the same less drovane's start-up" "$(us d_click_net)"
    row "xdotool mousemove X Y click 1" "$(us x_click_wall)" "$(us x_click_cpu)"
    row "  xdotool / drovane" "$(ratio x_click_wall d_click_wall)x" "$(ratio x_click_cpu d_click_cpu)x"
    row "xdotool mousemove X Y click --delay 0 1" "$(us x_click0_wall)" "$(us x_click0_cpu)"
    row "  xdotool / drovane" "$(ratio x_click0_wall d_click_wall)x" "$(ratio x_click0_cpu d_click_cpu)x"
    row "drovane start-up and exit, no command" "$(us d_start)"
    row "moves logged: drovane runs / xdotool" "${fig[d_move_seen]}" "${fig[x_move_seen]}"
    row "clicks logged: drovane runs / xdotool" "${fig[d_click_seen]}" "${fig[x_click_seen]}/${fig[x_click0_seen]}"
  fi
  if have typed_mixed_cps; then
    say ""
    printf '%-24s %6s %6s %5s %5s %7s %6s %9s %8s %8s\n' "typing 1,000 chars" \
      "sent/s" "seen/s" "lost" "wrong" "batches" "notif" "openbox" "Xvfb" "fixture"
    local n label
    for n in typed_mixed typed_ascii typed_stock; do
      have "${n}_cps" || continue
      case $n in
        typed_mixed) label="mixed, harness openbox" ;;
        typed_ascii) label="ASCII, harness openbox" ;;
        typed_stock) label="mixed, stock openbox" ;;
      esac
      printf '%-24s %6s %6s %5s %5s %7s %6s %9s %8s %8s\n' "$label" "${fig[${n}_cps]}" \
        "${fig[${n}_dcps]}" "${fig[${n}_lost]}" "${fig[${n}_extra]}" "${fig[${n}_batches]}" \
        "${fig[${n}_maps]}" "${fig[${n}_wm]}ms" "${fig[${n}_x]}ms" "${fig[${n}_f]}ms"
    done
    say "(lost: sent but not in the entry; wrong: in the entry but not sent; batches: fillings"
    say " of the spare keys; notif: keyboard-map notifications each client got; last three:"
    say " CPU time from the start until all three were idle again)"
  fi
  if have m_hwm; then
    say ""
    row "memory of one loop" "kB"
    row "VmRSS after 10,000 commands" "${fig[m_rss10k]}"
    row "VmRSS after 100,000 commands" "${fig[m_rss100k]}"
    row "peak (VmHWM after 100,000 commands)" "${fig[m_hwm]}"
    row "100,000 commands took (s)" "${fig[m_time]}"
  fi
}

# ---- main ------------------------------------------------------------------

declare -A fig
say "drovane: $bin"
say "desktop: Xvfb $DISPLAY 1280x800, openbox, $(nproc) CPUs; $(xdotool version 2>/dev/null | head -1)"
# The typing part replaces the window manager, so it goes last.
for part in 1 3 2; do
  [[ " $parts " == *" $part "* ]] || continue
  case $part in
    1) part_pointer ;;
    2) part_typing ;;
    3) part_memory ;;
  esac
done
summary
