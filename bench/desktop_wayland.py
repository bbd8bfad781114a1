#!/usr/bin/python3
"""The measuring half of desktop_wayland.sh, run inside the private sway
desktop: what drovane's input costs through one loop, next to one process
per command, and what typing a long mixed text costs the compositor.

    desktop_wayland.py DROVANE

Prints one line per figure; the exit status says only whether they could be
taken.
"""
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "tests", "desktop", "fixture_gtk.py")
WAIT_S = 30


def fail(message):
    sys.stderr.write("desktop_wayland: %s\n" % message)
    sys.exit(1)


# What each log held when last read, so polling reads only what was added:
# the typing part's log grows to a megabyte, and rereading it every few
# milliseconds would take the CPU the figures are about.
_read = {}


def events(log):
    position, found = _read.get(log, (0, []))
    try:
        # Bytes, not text: a line still being written may end inside a
        # character, which a text reader fails to decode.
        with open(log, "rb") as f:
            f.seek(position)
            while True:
                line = f.readline()
                if not line.endswith(b"\n"):
                    break
                found.append(json.loads(line))
                position = f.tell()
    except FileNotFoundError:
        pass
    _read[log] = (position, found)
    return found


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.002)
    fail("no " + what)


def sway_views():
    tree = json.loads(subprocess.run(["swaymsg", "-r", "-t", "get_tree"], capture_output=True,
                                     text=True, check=True).stdout)
    views = []

    def walk(node):
        if isinstance(node.get("pid"), int):
            views.append(node)
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)
    walk(tree)
    return views


def cpu_seconds(pid):
    """CPU time of a process so far: the scheduler's count in nanoseconds,
    where the kernel keeps one, else user and system time in clock ticks."""
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def compositor_pid():
    """Our session's sway: the one whose command line names its folder."""
    folder = os.environ["DROVANE_DESKTOP_DIR"]
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if os.path.basename(argv[0]) == b"sway" and any(folder.encode() in a for a in argv):
            return int(entry)
    fail("no sway of this session")


def line(kind, **fields):
    return json.dumps(dict(kind=kind, **fields)) + "\n"


class Loop:
    """One drovane loop, warmed up (its devices made) before timing."""

    def __init__(self, drovane, warm_at):
        self.process = subprocess.Popen([drovane], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        self.send(line("move", x=warm_at[0], y=warm_at[1]))
        time.sleep(1.0)

    def send(self, text):
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    def cpu(self):
        return cpu_seconds(self.process.pid)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=WAIT_S)


def count(log, start, event, widget=None):
    return sum(1 for e in events(log)[start:]
               if e.get("event") == event and (widget is None or e.get("widget") == widget))


def main():
    drovane = sys.argv[1]
    log = os.path.join(os.environ["TMPDIR"], "bench-fixture.log")
    fixture = subprocess.Popen(["/usr/bin/python3", FIXTURE, "--log", log, "--one-window"])
    try:
        wait_for(lambda: any(e.get("event") == "ready" for e in events(log)), "ready fixture")
        view = next(v for v in sway_views() if v["pid"] == fixture.pid)
        ox = view["rect"]["x"] + view["window_rect"]["x"]
        oy = view["rect"]["y"] + view["window_rect"]["y"]
        pad = (ox + 100, oy + 137)
        alpha = (ox + 40, oy + 48)
        entry = (ox + 300, oy + 48)
        measure(drovane, log, pad, alpha, entry)
    finally:
        fixture.terminate()
        try:
            fixture.wait(timeout=5)
        except subprocess.TimeoutExpired:
            fixture.kill()
            fixture.wait()


def measure(drovane, log, pad, alpha, entry):
    # 1. Moves and clicks through one loop; the end is the fixture's log of
    # the last one (a click on Alpha after the moves).
    loop = Loop(drovane, pad)
    moves = 1000
    start_log = len(events(log))
    cpu0 = loop.cpu()
    t0 = time.monotonic()
    loop.send("".join(line("move", x=pad[0] + (i % 2) * 7, y=pad[1]) for i in range(moves)) +
              line("click", x=alpha[0], y=alpha[1]))
    wait_for(lambda: count(log, start_log, "clicked", "alpha"), "click after the moves")
    per_move = (time.monotonic() - t0) / (moves + 1)
    move_cpu = (loop.cpu() - cpu0) / (moves + 1)

    clicks = 200
    start_log = len(events(log))
    cpu0 = loop.cpu()
    t0 = time.monotonic()
    loop.send("".join(line("click", x=pad[0] + (i % 2) * 20, y=pad[1]) for i in range(clicks)))
    wait_for(lambda: count(log, start_log, "button-release", "pad") >= clicks, "all clicks")
    per_click = (time.monotonic() - t0) / clicks
    click_cpu = (loop.cpu() - cpu0) / clicks
    presses = count(log, start_log, "button-press", "pad")
    loop.close()

    # 2. One process per click: each makes its devices and waits them in.
    runs = 20
    start_log = len(events(log))
    t0 = time.monotonic()
    for i in range(runs):
        subprocess.run([drovane], input=line("click", x=pad[0] + (i % 2) * 20, y=pad[1]).encode(), check=True)
    per_process_click = (time.monotonic() - t0) / runs
    time.sleep(0.5)
    process_presses = count(log, start_log, "button-press", "pad")

    # Keys: one loop against one wtype process per key, into the entry.
    keys = 500
    loop = Loop(drovane, entry)
    loop.send(line("click", x=entry[0], y=entry[1]))
    time.sleep(0.3)
    start_log = len(events(log))
    t0 = time.monotonic()
    loop.send("".join(line("key", name="right") for _ in range(keys)))
    wait_for(lambda: count(log, start_log, "key-release") >= keys, "all keys")
    per_key = (time.monotonic() - t0) / keys
    loop.close()
    wtype_runs = 50
    start_log = len(events(log))
    t0 = time.monotonic()
    for _ in range(wtype_runs):
        subprocess.run(["wtype", "-k", "Right"], check=True)
    per_wtype = (time.monotonic() - t0) / wtype_runs
    time.sleep(0.5)
    wtype_presses = count(log, start_log, "key-press")

    print("move, one loop:        %8.3f ms wall, %.3f ms drovane CPU" % (per_move * 1e3, move_cpu * 1e3))
    print("click, one loop:       %8.3f ms wall, %.3f ms drovane CPU, %d of %d presses arrived"
          % (per_click * 1e3, click_cpu * 1e3, presses, clicks))
    print("click, one drovane process each: %8.3f ms, %d of %d presses arrived (%.0fx the loop)"
          % (per_process_click * 1e3, process_presses, runs, per_process_click / per_click))
    print("key, one loop:         %8.3f ms" % (per_key * 1e3))
    print("key, one wtype process each: %8.3f ms, %d of %d arrived (%.0fx the loop)"
          % (per_wtype * 1e3, wtype_presses, wtype_runs, per_wtype / per_key))
    print("move against one wtype process per key: %.0fx wall, %.0fx drovane CPU"
          % (per_wtype / per_move, per_wtype / move_cpu))
    print("click against one wtype process per key: %.0fx wall (the fixture's own handling of each"
          " press bounds it), %.0fx drovane CPU" % (per_wtype / per_click, per_wtype / click_cpu))

    # 3. Typing 1,000 mixed characters as one text into the entry.
    alphabet = ("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789.,;:!?"
                "αβγδεζηθικλμνξοπρστυφχψωАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ"
                "漢字かなカナ한글天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏"
                "éèêëàâäôöûüçñßøåæ😀😃😄😁👍🎉🚀🌈")
    text = "".join(alphabet[(i * 7) % len(alphabet)] for i in range(1000))
    loop = Loop(drovane, entry)
    loop.send(line("click", x=entry[0], y=entry[1]) + line("key", name="end"))
    time.sleep(0.3)
    # Selects all and deletes, so the entry holds the text alone.
    loop.send(line("key", name="home", mods=["shift"]) + line("key", name="delete"))
    time.sleep(0.3)
    sway = compositor_pid()
    sway0 = cpu_seconds(sway)
    start_log = len(events(log))
    t0 = time.monotonic()
    loop.send(line("text", value=text))

    def typed():
        for e in reversed(events(log)[start_log:]):
            if e.get("event") == "text" and e.get("widget") == "entry":
                return e.get("text") == text
        return False
    done = True
    try:
        wait_for(typed, "the whole text")
    except SystemExit:
        done = False
    elapsed = time.monotonic() - t0
    held = ""
    for e in events(log)[start_log:]:
        if e.get("event") == "text" and e.get("widget") == "entry":
            held = e.get("text", "")
    lost = sum(1 for a, b in zip(held.ljust(len(text), "\0"), text) if a != b)
    sway_cpu = cpu_seconds(sway) - sway0
    loop.close()
    print("typing 1000 mixed characters: %.0f characters/s, %d lost or wrong%s, sway CPU %.2f s"
          % (len(text) / elapsed, lost, "" if done else " (incomplete)", sway_cpu))


if __name__ == "__main__":
    main()
