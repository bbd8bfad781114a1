#!/usr/bin/env bash
# Benchmarks of the accessibility side on a private desktop (not a test:
# it prints figures and judges nothing).
#
#   bench/desktop_axtree.sh DROVANE [RUNS]
#
# - axtree of a 1500-element GTK window, of gtk3-widget-factory and of the
#   applications of other toolkits that are installed (GTK 4, Qt 5, Qt 6,
#   Java Swing, LibreOffice Writer, Chromium, Firefox) against walks of the
#   same fields through libatspi's bindings
#   (tests/desktop/axtree_oracle.py) and through pyatspi
#   (desktop_axtree_pyatspi.py), interleaved in the same run: medians, the
#   ratios, and whether the records are identical;
# - calls sent per record (sendmsg calls, counted with strace when present);
# - axclick on a button: wall time and calls;
# - the application's CPU time and open files before and after 500 one-shot
#   axtree runs.
#
# Runs itself inside tests/desktop/session.sh unless already in a session;
# everything it starts is stopped by pid.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
if [[ -z ${DROVANE_DESKTOP_DIR:-} ]]; then
  exec "$root/tests/desktop/session.sh" -- "$0" "$@"
fi
drovane=${1:?usage: desktop_axtree.sh DROVANE [RUNS]}
runs=${2:-7}
oracle="$root/tests/desktop/axtree_oracle.py"
pyatspi_walk="$here/desktop_axtree_pyatspi.py"
py=/usr/bin/python3
work=$DROVANE_DESKTOP_DIR/bench
mkdir -p "$work"
started=()
cleanup() {
  local p
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${started[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT

# Seconds, from bash itself: a timer that forks would add its own start-up.
now() { echo "$EPOCHREALTIME"; }

# Waits until the application of pid has registered and its tree is whole.
settled() {
  local pid=$1 i n last=-1
  for i in $(seq 100); do
    n=$("$drovane" axtree "$pid" | $py -c 'import json,sys; print(len(json.load(sys.stdin)))')
    [[ $n -gt 10 && $n == "$last" ]] && return 0
    last=$n
    sleep 0.2
  done
  return 1
}

# compare NAME PID: medians of interleaved runs.
compare() {
  local name=$1 pid=$2 i t0 t1
  : >"$work/$name.ours" ; : >"$work/$name.theirs" ; : >"$work/$name.pyatspi"
  for i in $(seq "$runs"); do
    t0=$(now); "$drovane" axtree "$pid" >"$work/$name.json"; t1=$(now)
    $py -c "print($t1 - $t0)" >>"$work/$name.ours"
    $py "$oracle" "$pid" --time >"$work/$name.oracle"
    tail -n 1 "$work/$name.oracle" >>"$work/$name.theirs"
    $py "$pyatspi_walk" "$pid" --time >"$work/$name.pywalk"
    tail -n 1 "$work/$name.pywalk" >>"$work/$name.pyatspi"
  done
  local calls=
  if command -v strace >/dev/null; then
    calls=$(strace -f -qq -c -e trace=sendmsg -o "$work/$name.strace" "$drovane" axtree "$pid" >/dev/null;
            awk '/sendmsg/ {print $4}' "$work/$name.strace")
  fi
  $py - "$work/$name" "$calls" <<'PY'
import json, statistics, sys
base, calls = sys.argv[1], sys.argv[2]
ours = [float(x) for x in open(base + ".ours")]
theirs = [float(x) for x in open(base + ".theirs")]
pyatspi = [float(x) for x in open(base + ".pyatspi")]
records = json.load(open(base + ".json"))
oracle = json.loads(open(base + ".oracle").readline())
walked = json.loads(open(base + ".pywalk").readline())
mo, mt, mp = statistics.median(ours), statistics.median(theirs), statistics.median(pyatspi)
line = ("%-16s records %5d  drovane %7.1f ms  libatspi %7.1f ms (%4.1fx)  pyatspi %7.1f ms (%4.1fx)"
        "  identical %s") % (base.rsplit("/", 1)[1], len(records), mo * 1000, mt * 1000, mt / mo,
                             mp * 1000, mp / mo, records == oracle == walked)
if calls:
    line += "  calls/record %.2f" % (int(calls) / max(len(records), 1))
print(line)
PY
}

# ---- a 1500-element window
$py "$here/desktop_axtree_app.py" --elements 1500 >"$work/app.out" &
app=$!; started+=("$app")
settled "$app" || { echo "the benchmark window did not come up"; exit 1; }
compare window1500 "$app"

# ---- gtk3-widget-factory
if [[ -x /usr/bin/gtk3-widget-factory ]]; then
  /usr/bin/gtk3-widget-factory >/dev/null 2>&1 &
  factory=$!; started+=("$factory")
  settled "$factory" && compare widget-factory "$factory"
fi

# ---- the applications people use, one at a time, each stopped before the
# next starts (their trees change while they load: "identical" may then be
# no for a run that caught a change)
# app NAME PROGRAM ARGS...: started with the environment its toolkit needs
# to register (GTK 4 under Xvfb, Chromium, Firefox, LibreOffice's GTK 3
# plug-in; Qt 6 registers only without AT_SPI_BUS_ADDRESS).
app() {
  local name=$1 program=$2 pid child
  shift 2
  [[ -x $program ]] || return 0
  env -u AT_SPI_BUS_ADDRESS GSK_RENDERER=cairo ACCESSIBILITY_ENABLED=1 GNOME_ACCESSIBILITY=1 \
      SAL_USE_VCLPLUGIN=gtk3 "$program" "$@" >/dev/null 2>&1 &
  pid=$!; started+=("$pid")
  # The LibreOffice launcher holds soffice.bin as its child.
  sleep 3
  child=$(cat /proc/$pid/task/*/children 2>/dev/null | awk '{print $1; exit}')
  [[ $name == libreoffice && -n $child ]] && pid=$child
  if settled "$pid"; then compare "$name" "$pid"; else echo "$name: no tree"; fi
  kill "$pid" "${started[-1]}" 2>/dev/null; wait "${started[-1]}" 2>/dev/null
}
page="$work/page.html"
{ echo '<!doctype html><html><head><title>bench</title></head><body>'
  for i in $(seq 100); do echo "<p>Line $i <button>Press $i</button> <input aria-label=\"field $i\"></p>"; done
  echo '</body></html>'; } >"$page"
mkdir -p "$work/chromium" "$work/firefox" "$work/office"
app gtk4-factory /usr/bin/gtk4-widget-factory
app qt5-featherpad /usr/bin/featherpad
app qt6-qt6ct /usr/bin/qt6ct
app java-swing /usr/bin/java -cp /usr/share/java/java-atk-wrapper.jar \
  -Djavax.accessibility.assistive_technologies=org.GNOME.Accessibility.AtkWrapper \
  "$root/tests/desktop/SwingFixture.java" --log "$work/swing.jsonl"
app libreoffice /usr/bin/soffice --writer --norestore --nologo "-env:UserInstallation=file://$work/office"
app chromium /usr/bin/chromium --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --force-renderer-accessibility \
  "--user-data-dir=$work/chromium" "file://$page"
app firefox /usr/bin/firefox-esr --no-remote -profile "$work/firefox" "file://$page"

# ---- axclick on a button of the fixture
"$py" "$root/tests/desktop/fixture_gtk.py" --log "$work/gtk.jsonl" --one-window >/dev/null 2>&1 &
gtk=$!; started+=("$gtk")
for i in $(seq 200); do grep -q '"ready"' "$work/gtk.jsonl" 2>/dev/null && break; sleep 0.05; done
read -r bx by < <("$drovane" axtree "$gtk" | $py -c '
import json, sys
for r in json.load(sys.stdin):
    if r["role"] == "AXButton" and r["label"] == "Alpha":
        print(int(r["x"] + r["width"] / 2), int(r["y"] + r["height"] / 2))')
: >"$work/click.times"
for i in $(seq "$runs"); do
  t0=$(now); "$drovane" axclick "$gtk" "$bx" "$by" >/dev/null; t1=$(now)
  $py -c "print($t1 - $t0)" >>"$work/click.times"
done
clicks=
if command -v strace >/dev/null; then
  strace -f -qq -c -e trace=sendmsg -o "$work/click.strace" "$drovane" axclick "$gtk" "$bx" "$by" >/dev/null
  clicks=$(awk '/sendmsg/ {print $4}' "$work/click.strace")
fi
$py -c "
import statistics
t = [float(x) for x in open('$work/click.times')]
print('axclick          median %.1f ms  calls %s' % (statistics.median(t) * 1000, '$clicks' or '?'))"

# ---- 500 one-shot dumps: the application's CPU time and open files
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
fds() { ls "/proc/$1/fd" | wc -l; }
c0=$(cpu "$app"); f0=$(fds "$app"); rss0=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
t0=$(now); "$drovane" axtree "$app" >/dev/null; t1=$(now); first=$($py -c "print(($t1 - $t0) * 1000)")
for i in $(seq 500); do "$drovane" axtree "$app" >/dev/null; done
t0=$(now); "$drovane" axtree "$app" >/dev/null; t1=$(now); last=$($py -c "print(($t1 - $t0) * 1000)")
c1=$(cpu "$app"); f1=$(fds "$app"); rss1=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
echo "500 one-shot axtree: app fds $f0 -> $f1, rss ${rss0} -> ${rss1} kB, app cpu $(( (c1 - c0) * 10 )) ms in all, one dump ${first%.*} ms before, ${last%.*} ms after"
