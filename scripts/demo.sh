#!/usr/bin/env bash
# Installs what is missing, builds drovane, and lets it operate a real GTK
# application on a private headless X11 desktop (tests/desktop/session.sh),
# or with --wayland on a private headless sway (tests/wayland/session.sh):
# the commands sent, drovane's output, what the application received, the
# window list, the pointer position, and screenshots from before and after.
#
#   scripts/demo.sh [--wayland]
#
# examples/desktop-session.jsonl holds the session with its points relative
# to the top-left corner of the application's main window's client area; the
# demo adds where that corner really is, read from the application's own
# report, so a different window placement moves the points with it.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/demo/src/command/drovane
session=examples/desktop-session.jsonl

if [[ ${1:-} != --in-desktop ]]; then
  desktop=x11
  case ${1:-} in
    --wayland) desktop=wayland ;;
    "") ;;
    *) echo "usage: demo.sh [--wayland]" >&2; exit 2 ;;
  esac
  scripts/deps.sh
  cmake -S . -B build/demo -G Ninja -DDROVANE_TESTS=OFF -DDROVANE_BENCH=OFF >/dev/null
  cmake --build build/demo --target drovane >/dev/null
  [[ -x $bin ]] || { echo "demo.sh: $bin was not built" >&2; exit 1; }
  out=build/demo
  harness=tests/desktop/session.sh
  if [[ $desktop == wayland ]]; then
    out=build/demo/wayland
    harness=tests/wayland/session.sh
  fi
  mkdir -p "$out/screenshots"
  # Run by root, the Wayland session runs as a user of its own, which must
  # be able to write the results here.
  if [[ $desktop == wayland && $EUID == 0 ]]; then chmod a+rwx "$out" "$out/screenshots"; fi
  # Old pictures would pass for this run's if a step fails before its own.
  rm -f "$out/screenshots/before.png" "$out/screenshots/after.png" "$out/fixture-log.jsonl"
  status=0
  # Through bash and from the top folder, so neither how the script was
  # started nor its file mode matters.
  "$harness" -- bash scripts/demo.sh --in-desktop "$desktop" "$out" || status=$?
  if ((status == 125)); then
    echo "demo.sh: the headless desktop did not start (see above); scripts/demo-sim.sh needs none" >&2
  fi
  exit "$status"
fi

# ---- inside the private desktop ---------------------------------------------

desktop=${2:-x11}
out=${3:-build/demo}
shots=$out/screenshots
[[ -n ${DROVANE_DESKTOP_DIR:-} && -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]] || {
  echo "demo.sh: --in-desktop runs only inside tests/desktop/session.sh or tests/wayland/session.sh" >&2
  exit 2
}
[[ -x $bin ]] || { echo "demo.sh: $bin is missing" >&2; exit 1; }
py=/usr/bin/python3
work=$DROVANE_DESKTOP_DIR
log=$work/fixture.jsonl

fixture=
stop_fixture() {
  [[ -n $fixture ]] || return 0
  kill -TERM "$fixture" 2>/dev/null || true
  # Bounded: a fixture that ignores SIGTERM must not hold up the demo.
  for _ in $(seq 50); do
    kill -0 "$fixture" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$fixture" 2>/dev/null || true
  wait "$fixture" 2>/dev/null || true
  fixture=
}
trap stop_fixture EXIT

log_has_ready() { grep -q '"event": "ready"' "$log" 2>/dev/null; }

# sway places new floating windows at the centre, where window two would
# cover window one: on Wayland the fixture shows window one alone.
windows=()
if [[ $desktop == wayland ]]; then windows=(--one-window); fi
$py tests/desktop/fixture_gtk.py --log "$log" "${windows[@]}" >"$work/fixture.out" 2>&1 &
fixture=$!
# The fixture reports ready after 10 s at the latest, whatever the state of
# its windows; past that it is stuck.
deadline=$((SECONDS + 20))
until log_has_ready; do
  if ! kill -0 "$fixture" 2>/dev/null || ((SECONDS >= deadline)); then
    echo "demo.sh: the fixture application never reported ready" >&2
    tail -n 20 "$work/fixture.out" "$log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.05
done

# "X Y" of window one's client area: what the application reports on X11;
# on Wayland no application knows where its window is, and sway tells.
if [[ $desktop == wayland ]]; then
  read -r origin_x origin_y < <($py - "$fixture" <<'EOF'
import json, subprocess, sys
pid = int(sys.argv[1])
def views(node):
    if node.get("pid") == pid:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
tree = json.loads(subprocess.run(["swaymsg", "-r", "-t", "get_tree"], capture_output=True, text=True).stdout)
for v in views(tree):
    if v.get("name") == "Drovane Fixture":
        print(v["rect"]["x"] + v["window_rect"]["x"], v["rect"]["y"] + v["window_rect"]["y"])
        break
EOF
  ) || { echo "demo.sh: sway does not list the fixture's window" >&2; exit 1; }
else
  read -r origin_x origin_y < <($py - "$log" <<'EOF'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    e = json.loads(line)
    if e.get("event") == "ready":
        w = e["windows"][0]
        print(w["x"], w["y"])
        break
EOF
  ) || { echo "demo.sh: the fixture's ready line has no window" >&2; exit 1; }
fi

screenshot() {
  if [[ $desktop == wayland ]]; then grim "$1"; else $py tests/desktop/screenshot.py "$1"; fi
}

screenshot "$shots/before.png"

$py - "$session" "$origin_x" "$origin_y" >"$work/sent.jsonl" <<'EOF'
import json, sys
ox, oy = float(sys.argv[2]), float(sys.argv[3])
for line in open(sys.argv[1], encoding="utf-8"):
    if not line.strip():
        continue
    c = json.loads(line)
    for k, o in (("x", ox), ("y", oy), ("toX", ox), ("toY", oy)):
        if k in c:
            v = c[k] + o
            c[k] = int(v) if v == int(v) else v
    print(json.dumps(c, ensure_ascii=False, separators=(",", ":")))
EOF

echo "== the application: tests/desktop/fixture_gtk.py (pid $fixture) on $desktop, main window's client area at $origin_x,$origin_y"
echo
echo "== commands sent to one drovane process ($session, points moved by $origin_x,$origin_y)"
cat "$work/sent.jsonl"
echo
echo "== drovane's output for them (input commands answer nothing)"
started=$(date +%s%N)
loop_status=0
"$bin" <"$work/sent.jsonl" >"$work/loop.out" 2>"$work/loop.err" || loop_status=$?
took=$((($(date +%s%N) - started) / 1000000))
cat "$work/loop.out"
echo "(exit status $loop_status, $(wc -c <"$work/loop.out") bytes on stdout, $(wc -c <"$work/loop.err") on stderr, ${took} ms)"
echo

# The application may still be handling the last events when drovane exits:
# wait until its log stops growing, for a little while at most.
last=-1
for _ in $(seq 40); do
  size=$(wc -c <"$log")
  ((size == last)) && break
  last=$size
  sleep 0.25
done

echo "== what the application received (summary of its log)"
summary_status=0
# Wayland applications see their own window's corner as the screen's.
local_x=0 local_y=0
if [[ $desktop == wayland ]]; then local_x=$origin_x local_y=$origin_y; fi
$py - "$log" "$work/sent.jsonl" "$local_x" "$local_y" <<'EOF' || summary_status=$?
import json, sys

events = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
sent = [json.loads(l) for l in open(sys.argv[2], encoding="utf-8")]

# The modifiers a person would name; lock, Num Lock and held buttons are noise here.
SHOWN = ["shift", "control", "mod1", "mod4", "super"]
def mods(state):
    names = {"mod1": "alt", "mod4": "super"}
    out = []
    for s in SHOWN:
        if s in state and names.get(s, s) not in out:
            out.append(names.get(s, s))
    return out

def at(e):
    return "(%s,%s)" % (e.get("x_root"), e.get("y_root"))

rows = []
text_run = []  # consecutive key presses that typed characters
def flush_text():
    if text_run:
        rows.append(("keys", "typed %s with %d key presses" % (json.dumps("".join(text_run), ensure_ascii=False), len(text_run))))
        text_run.clear()

scroll_run = None
def flush_scroll():
    global scroll_run
    if scroll_run:
        e, n = scroll_run
        rows.append(("scroll", "%d x %s over %s at %s" % (n, e["direction"], e["widget"], at(e))))
        scroll_run = None

modifier_keys = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Super_L", "Super_R", "Meta_L", "Meta_R"}
texts, final_scroll = {}, None
for e in events:
    ev = e.get("event")
    # Lines that only echo what the summary shows otherwise (or a single
    # total of them) would break the runs of keys and scrolls apart.
    if ev in ("key-release", "text", "drag-motion", "button-release", "focus-in", "focus-out", "scroll-value"):
        if ev == "text":
            texts[e["widget"]] = (texts.get(e["widget"], (0, ""))[0] + 1, e["text"])
        if ev == "scroll-value":
            final_scroll = e
        continue
    if ev != "scroll":
        flush_scroll()
    if ev == "key-press":
        m = mods(e.get("state", []))
        if e["name"] in modifier_keys:
            continue
        if e.get("unicode") and e["unicode"].isprintable() and not set(m) - {"shift"}:
            text_run.append(e["unicode"])
            continue
        flush_text()
        rows.append(("keys", "%s in %s" % ("+".join(m + [e["name"]]), e["widget"])))
        continue
    flush_text()
    if ev == "ready":
        rows.append(("ready", "windows %s, active %s" % (", ".join('"%s"' % w["title"] for w in e["windows"]), json.dumps(e["active"]))))
    elif ev in ("enter", "leave"):
        rows.append(("pointer", "%s %s at %s" % ("entered" if ev == "enter" else "left", e["widget"], at(e))))
    elif ev == "button-press":
        m = mods(e.get("state", []))
        rows.append(("button", "press of button %d on %s at %s, click %d%s" % (
            e["button"], e["widget"], at(e), e["click"], (" with " + "+".join(m)) if m else "")))
    elif ev == "clicked":
        rows.append(("clicked", e["widget"]))
    elif ev == "scroll":
        if scroll_run and scroll_run[0]["direction"] == e["direction"] and scroll_run[0]["widget"] == e["widget"]:
            scroll_run = (scroll_run[0], scroll_run[1] + 1)
        else:
            flush_scroll()
            scroll_run = (e, 1)
    else:
        rows.append((ev, json.dumps({k: v for k, v in e.items() if k != "event"}, ensure_ascii=False)))
flush_text()
flush_scroll()
for widget, (n, text) in texts.items():
    rows.append(("text", "%s now holds %s (after %d changes)" % (widget, json.dumps(text, ensure_ascii=False), n)))
if final_scroll:
    rows.append(("scrolled", "%s now at %g of %g" % (final_scroll["widget"], final_scroll["value"], final_scroll["upper"] - final_scroll["page_size"])))
for what, line in rows:
    print("%-8s %s" % (what, line))
print("(%d log lines in all)" % len(events))

# Every command of the session should show in the log, whatever the session
# file holds.
KEYSYMS = {"return": "Return", "tab": "Tab", "space": "space", "delete": "BackSpace",
           "esc": "Escape", "left": "Left", "right": "Right", "down": "Down", "up": "Up",
           "page-up": "Page_Up", "page-down": "Page_Down", "home": "Home", "end": "End",
           "fwd-delete": "Delete"}
STATES = {"shift": "shift", "ctrl": "control", "control": "control", "alt": "mod1",
          "option": "mod1", "cmd": "mod4", "command": "mod4", "meta": "mod4"}
def arrived(kind, **want):
    return any(e.get("event") == kind and all(e.get(k) == v for k, v in want.items()) for e in events)
def point(c):
    return dict(x_root=int(c.get("x", 0) - float(sys.argv[3])), y_root=int(c.get("y", 0) - float(sys.argv[4])))
checks = []
typed = ""
for c in sent:
    kind, shown = c.get("kind"), json.dumps(c, ensure_ascii=False, separators=(",", ":"))
    if kind in ("click", "doubleclick"):
        clicks = 2 if kind == "doubleclick" else 1
        checks.append((shown, arrived("button-press", button=1, click=clicks, **point(c))))
    elif kind == "rightclick":
        checks.append((shown, arrived("button-press", button=3, **point(c))))
    elif kind == "text":
        typed += c.get("value", "")
    elif kind == "key" and c.get("name") in KEYSYMS:
        held = {STATES[m.lower()] for m in c.get("mods", []) if m.lower() in STATES}
        checks.append((shown, any(e.get("event") == "key-press" and e["name"] == KEYSYMS[c["name"]]
                                  and held <= set(e["state"]) for e in events)))
    elif kind == "scroll" and c.get("wheel"):
        checks.append((shown, arrived("scroll", direction="down" if c["wheel"] < 0 else "up", **point(c))))
if typed:
    checks.append(("the entry holds %s" % json.dumps(typed, ensure_ascii=False),
                   texts.get("entry", (0, None))[1] == typed))
print()
print("== checks")
for what, ok in checks:
    print("%-6s %s" % ("ok" if ok else "FAILED", what))
sys.exit(0 if all(ok for _, ok in checks) else 1)
EOF
echo

echo "== drovane windows"
"$bin" windows
echo
echo "== drovane cursor"
"$bin" cursor
echo

screenshot "$shots/after.png"
stop_fixture
cp "$log" "$out/fixture-log.jsonl"

echo "== screenshots"
echo "before: $PWD/$shots/before.png"
echo "after:  $PWD/$shots/after.png"
echo "(the application's whole log: $PWD/$out/fixture-log.jsonl)"

((loop_status == 0)) || { echo "demo.sh: drovane exited with status $loop_status" >&2; exit 1; }
[[ ! -s $work/loop.err ]] || { echo "demo.sh: drovane wrote to stderr" >&2; exit 1; }
((summary_status == 0)) || { echo "demo.sh: the application did not receive everything (see checks)" >&2; exit 1; }
