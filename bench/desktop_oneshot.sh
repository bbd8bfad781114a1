#!/usr/bin/env bash
# One-shot commands on a private desktop next to the tools a user would
# reach for, timed in the same run and in turn (not a test: it prints
# figures and judges nothing):
#
#   bench/desktop_oneshot.sh [BUILD_DIR] [BEFORE_DROVANE]
#
# BUILD_DIR (default build) holds drovane and bench/tools/time_interleaved
# (build the drovane and time_interleaved targets). BEFORE_DROVANE, another
# build of drovane (an earlier commit's), is timed in the same rounds, so
# a change's before and after come from one run.
#
# - `drovane cursor` against `xdotool getmouselocation`, `drovane windows`
#   against `wmctrl -lp`, `drovane --version` against `/bin/true`: medians
#   of ONESHOT_RUNS (default 300) starts each, and drovane's time as a
#   multiple of the other's;
# - the accessibility commands, `drovane axtree PID` of the GTK fixture and
#   `drovane trusted` (ONESHOT_AX_RUNS, default 40), with BEFORE_DROVANE's
#   figures beside them and whether both printed the same;
# - the shared libraries each drovane maps at start.
#
# The desktop is tests/desktop/session.sh's (Xvfb, openbox, the buses) with
# the GTK fixture's two windows open; everything started is stopped by pid.
# Needs xdotool and wmctrl.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
me=desktop_oneshot.sh
py=/usr/bin/python3

if [[ -z ${DROVANE_DESKTOP_DIR:-} ]]; then
  build=${1:-$root/build}
  [[ -d $build ]] || { echo "$me: no build folder $build" >&2; exit 2; }
  build=$(cd "$build" && pwd)
  before=${2:-}
  if [[ -n $before ]]; then
    [[ -x $before ]] || { echo "$me: $before is not a program" >&2; exit 2; }
    before=$(cd "$(dirname "$before")" && pwd)/$(basename "$before")
  fi
  for tool in xdotool wmctrl; do
    command -v "$tool" >/dev/null || { echo "$me: $tool is needed" >&2; exit 2; }
  done
  exec "$root/tests/desktop/session.sh" -- "$BASH" "${BASH_SOURCE[0]}" "$build" "$before" </dev/null
fi
build=$1
before=${2:-}
drovane=$build/src/command/drovane
timer=$build/bench/tools/time_interleaved
for f in "$drovane" "$timer"; do
  [[ -x $f ]] || { echo "$me: no $f; build it first" >&2; exit 2; }
done
runs=${ONESHOT_RUNS:-300}
ax_runs=${ONESHOT_AX_RUNS:-40}
work=$DROVANE_DESKTOP_DIR/bench-oneshot
mkdir -p "$work"

started=()
cleanup() {
  local p
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${started[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT

# ---- the fixture's two windows
"$py" "$root/tests/desktop/fixture_gtk.py" --log "$work/gtk.jsonl" >"$work/gtk.out" 2>&1 &
gtk=$!; started+=("$gtk")
for _ in $(seq 200); do grep -q '"ready"' "$work/gtk.jsonl" 2>/dev/null && break; sleep 0.05; done
grep -q '"ready"' "$work/gtk.jsonl" 2>/dev/null || { echo "$me: the fixture did not come up"; exit 1; }
# Until its accessible tree is whole, so every axtree run reads the same.
last=-1
for _ in $(seq 100); do
  n=$("$drovane" axtree "$gtk" | "$py" -c 'import json,sys; print(len(json.load(sys.stdin)))')
  [[ $n -gt 10 && $n == "$last" ]] && break
  last=$n
  sleep 0.2
done

say() { printf '%s\n' "$*"; }

# libraries PROGRAM: the shared objects the dynamic loader maps at start.
libraries() { LD_TRACE_LOADED_OBJECTS=1 "$1" | grep -c '=>\|ld-linux'; }

# versus NAME OURS THEIRS LABEL: times drovane's command against another
# (and BEFORE_DROVANE's, when given) in turn; prints medians and ratios.
versus() {
  local name=$1 ours=$2 theirs=$3 label=$4
  local -a cmds=("$drovane" $ours --- $theirs)
  [[ -n $before ]] && cmds+=(--- "$before" $ours)
  "$timer" "$runs" "${cmds[@]}" >"$work/$name.times"
  awk -v label="$label" -v name="$name" '
    NR == 1 { ours = $1; fo = $3 } NR == 2 { theirs = $1; ft = $3 } NR == 3 { prev = $1; fp = $3 }
    END {
      line = sprintf("%-9s drovane %7.0f us  %-26s %7.0f us  ratio %.2f", name, ours, label, theirs, ours / theirs)
      if (prev) line = line sprintf("   (before: %7.0f us, ratio %.2f)", prev, prev / theirs)
      if (fo + ft + fp) line = line sprintf("  failed runs %d/%d/%d", fo, ft, fp)
      print line
    }' "$work/$name.times"
}

say "drovane at start maps $(libraries "$drovane") shared objects${before:+ (before: $(libraries "$before"))}"
say "one-shot commands, medians of $runs runs each, in turn:"
versus cursor cursor "xdotool getmouselocation" "xdotool getmouselocation"
versus windows windows "wmctrl -lp" "wmctrl -lp"
versus version --version "/bin/true" "/bin/true"

# ---- accessibility: after against before
ax() {
  local name=$1; shift
  if [[ -z $before ]]; then
    "$timer" "$ax_runs" "$drovane" "$@" >"$work/$name.times"
    awk -v name="$name" '{ printf "%-9s drovane %8.1f ms\n", name, $1 / 1000 }' "$work/$name.times"
    return
  fi
  "$timer" "$ax_runs" "$drovane" "$@" --- "$before" "$@" >"$work/$name.times"
  local same=no
  cmp -s <("$drovane" "$@") <("$before" "$@") && same=yes
  awk -v name="$name" -v same="$same" '
    NR == 1 { after = $1 } NR == 2 { prev = $1 }
    END { printf "%-9s after %8.1f ms  before %8.1f ms  (after/before %.2f)  same output %s\n",
                 name, after / 1000, prev / 1000, after / prev, same }' "$work/$name.times"
}
records=$("$drovane" axtree "$gtk" | "$py" -c 'import json,sys; print(len(json.load(sys.stdin)))')
say "accessibility, medians of $ax_runs runs each, in turn (axtree: $records records):"
ax axtree axtree "$gtk"
ax trusted trusted
for c in cursor windows; do
  if [[ -n $before ]]; then
    cmp -s <("$drovane" $c) <("$before" $c) && s=yes || s=no
    say "$c: same output as before: $s"
  fi
done
