#!/usr/bin/python3
"""The measuring and log-reading half of desktop_input.sh; the shell script
owns the desktop and its processes, this file only runs and reads.

    desktop_input_helper.py run TIMEOUT STDIN STDOUT -- COMMAND...
    desktop_input_helper.py ready LOG TIMEOUT
    desktop_input_helper.py count LOG FROM
        prints: presses, multi-click presses, releases, crossings, lines, mtime
    desktop_input_helper.py text COUNT COMMAND_FILE EXPECTED_FILE [--ascii]
    desktop_input_helper.py settle LOG FROM EXPECTED_FILE TIMEOUT
    desktop_input_helper.py compare LOG FROM EXPECTED_FILE
    desktop_input_helper.py memory TIMEOUT PID_ABSENT COMMAND...
"""
import difflib
import json
import os
import random
import signal
import subprocess
import sys
import threading
import time


def fail(message):
    sys.stderr.write("desktop_input_helper: %s\n" % message)
    sys.exit(1)


def run(args):
    """Wall time and the child's own CPU time, from wait4:
    finer than /usr/bin/time's hundredths of a second, which would round a
    thousand moves to zero."""
    timeout = float(args[0])
    stdin_path, stdout_path = args[1], args[2]
    command = args[args.index("--") + 1:]
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        start = time.monotonic()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout)
        deadline = start + timeout
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid == child.pid:
                break
            if time.monotonic() > deadline:
                os.kill(child.pid, signal.SIGKILL)
                pid, status, usage = os.wait4(child.pid, 0)
                status = -1
                break
            time.sleep(0.0005)
        wall = time.monotonic() - start
        # wait4 reaped it; Popen must not try again.
        child.returncode = 0
    code = os.waitstatus_to_exitcode(status) if status != -1 else "timeout"
    # ru_utime/ru_stime include the children the command waited for, so a
    # shell loop of xdotool processes reports all of them. ru_maxrss is left
    # out: it counts this Python's pages from before the exec.
    print("%.6f %.6f %.6f %s" % (wall, usage.ru_utime, usage.ru_stime, code))


def events(log, start=0):
    """The log's events from line `start` on (0-based)."""
    out = []
    try:
        with open(log, encoding="utf-8") as f:
            for number, line in enumerate(f):
                if number < start or not line.endswith("\n"):
                    continue
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass
    except FileNotFoundError:
        pass
    return out


def ready(args):
    log, timeout = args[0], float(args[1])
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for e in events(log):
            if e.get("event") == "ready":
                w = e["windows"][0]
                print(e["pid"], w["xid"], w["x"], w["y"], w["width"], w["height"],
                      e.get("active") or "-")
                return
        time.sleep(0.05)
    fail("no ready line in %s after %gs" % (log, timeout))


def line_count(log):
    try:
        with open(log, "rb") as f:
            return sum(1 for _ in f)
    except FileNotFoundError:
        return 0


def count(args):
    """Pointer events since line FROM: presses that started a click (a
    double-click's extra press has click 2), releases, crossings."""
    log, start = args[0], int(args[1])
    n = {"press": 0, "press_multi": 0, "release": 0, "crossing": 0}
    for e in events(log, start):
        kind = e.get("event")
        if kind == "button-press":
            n["press" if e.get("click") == 1 else "press_multi"] += 1
        elif kind == "button-release":
            n["release"] += 1
        elif kind in ("enter", "leave"):
            n["crossing"] += 1
    mtime = os.stat(log).st_mtime if os.path.exists(log) else 0.0
    print(n["press"], n["press_multi"], n["release"], n["crossing"], line_count(log),
          "%.6f" % mtime)


# Characters outside any Latin keymap, from scripts far enough apart that no
# layout holds several of them: the spare keys must be refilled many times.
GREEK = [chr(c) for c in range(0x3B1, 0x3CA) if c != 0x3C2] + \
        [chr(c) for c in range(0x391, 0x3AA) if c != 0x3A2]
CYRILLIC = [chr(c) for c in range(0x430, 0x450)] + [chr(c) for c in range(0x410, 0x430)]
CJK = list("日本語中文字漢字東京大学人生時間世界電話天気")
EMOJI = [chr(c) for c in (0x1F600, 0x1F601, 0x1F602, 0x1F60D, 0x1F680, 0x1F389,
                          0x1F34E, 0x1F436, 0x1F431, 0x1F31F)]
ASCII = [chr(c) for c in range(0x21, 0x7F)] + [" "] * 8


def text(args):
    """A reproducible text of COUNT characters, half keymap ASCII and half
    from the pool above, shuffled together; writes the command line and the
    text itself."""
    total, command_file, expected_file = int(args[0]), args[1], args[2]
    ascii_only = "--ascii" in args
    rng = random.Random(20240517)
    pool = GREEK + CYRILLIC + CJK + EMOJI
    if ascii_only:
        chars = [rng.choice(ASCII) for _ in range(total)]
    else:
        chars = [rng.choice(ASCII) for _ in range(total - total // 2)]
        # Every pool character at least once, then at random.
        foreign = (pool * (total // 2 // len(pool) + 1))[: min(len(pool), total // 2)]
        foreign += [rng.choice(pool) for _ in range(total // 2 - len(foreign))]
        chars += foreign
        rng.shuffle(chars)
    value = "".join(chars)
    with open(command_file, "w", encoding="utf-8") as f:
        f.write(json.dumps({"kind": "text", "value": value}, ensure_ascii=False) + "\n")
    with open(expected_file, "w", encoding="utf-8") as f:
        f.write(value)
    foreign_chars = [c for c in value if ord(c) > 0x7E]
    print(len(value), len(foreign_chars), len(set(foreign_chars)))


def last_text(log, start):
    found = None
    for e in events(log, start):
        if e.get("event") == "text" and e.get("widget") == "entry":
            found = e.get("text")
    return found


def settle(args):
    """Waits until the entry holds the expected text, or the log has been
    quiet for a while (characters lost), or TIMEOUT. Prints the log's last
    change time (its modification time) as seconds of the epoch."""
    log, start, expected_file, timeout = args[0], int(args[1]), args[2], float(args[3])
    with open(expected_file, encoding="utf-8") as f:
        expected = f.read()
    # The caller waits for the desktop to go idle first; this only bounds
    # the wait for the last lines when characters went missing.
    quiet = 1.0
    deadline = time.monotonic() + timeout
    last_size, last_change = -1, time.monotonic()
    while time.monotonic() < deadline:
        size = os.stat(log).st_size
        if size != last_size:
            last_size, last_change = size, time.monotonic()
            if last_text(log, start) == expected:
                # The key releases of the last character follow its text.
                time.sleep(0.2)
                break
        elif time.monotonic() - last_change > quiet:
            break
        time.sleep(0.02)
    print("%.6f" % os.stat(log).st_mtime)


def compare(args):
    """Characters sent that never arrived, and characters that arrived but
    were not sent, by the longest common subsequence of the two texts."""
    log, start, expected_file = args[0], int(args[1]), args[2]
    with open(expected_file, encoding="utf-8") as f:
        expected = f.read()
    got = last_text(log, start) or ""
    matcher = difflib.SequenceMatcher(None, expected, got, autojunk=False)
    common = sum(b.size for b in matcher.get_matching_blocks())
    first_diff = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b),
                      None if len(expected) == len(got) else min(len(expected), len(got)))
    sample = ""
    if first_diff is not None:
        sample = "expected %r got %r" % (expected[first_diff:first_diff + 8],
                                         got[first_diff:first_diff + 8])
    print(len(got), len(expected) - common, len(got) - common,
          "-" if first_diff is None else first_diff, sample)


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def memory(args):
    """One loop of many commands, fed through a pipe and read back at once;
    at each checkpoint it waits for the answers of everything sent so far,
    so the figures belong to that many commands done."""
    timeout, absent_pid = float(args[0]), int(args[1])
    command = args[2:]
    # Per block of ten: a command that answers, and input commands that
    # reach the X server but nothing on screen.
    block = [
        '{"kind":"move","x":1000,"y":700}',
        '{"kind":"scroll","x":1000,"y":700,"wheel":-3,"pid":%d}' % absent_pid,
        '{"kind":"key","name":"no-such-key"}',
        '{"kind":"move","x":1001,"y":701}',
        '{"kind":"scroll","x":1001,"y":701,"wheel":3,"pid":%d}' % absent_pid,
        '{"kind":"key","name":"no-such-key","mods":["cmd"]}',
        '{"kind":"move","x":1002,"y":700}',
        '{"kind":"axclick","pid":1,"x":1,"y":1}',
        '{"kind":"move","x":1000,"y":702}',
        '{"kind":"key","name":"also-unknown"}',
    ]
    per_block_answers = 1
    checkpoints = [1000, 10000, 25000, 50000, 75000, 100000]
    data = ("\n".join(block) + "\n").encode()
    start = time.monotonic()
    deadline = start + timeout
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    answers = {"lines": 0, "zeros": 0}
    lock = threading.Condition()

    def reader():
        for line in child.stdout:
            with lock:
                answers["lines"] += 1
                answers["zeros"] += line.strip() == b"0"
                lock.notify_all()
        with lock:
            lock.notify_all()

    thread = threading.Thread(target=reader, daemon=True)
    thread.start()
    sent = 0
    rows = []
    try:
        for checkpoint in checkpoints:
            while sent < checkpoint:
                child.stdin.write(data * 100)
                child.stdin.flush()
                sent += len(block) * 100
            want = sent // len(block) * per_block_answers
            with lock:
                while answers["lines"] < want and child.poll() is None:
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise TimeoutError
                    lock.wait(min(left, 0.5))
                if answers["lines"] < want:
                    fail("drovane exited after %d answers" % answers["lines"])
            rows.append((sent, status_kb(child.pid, "VmRSS"), status_kb(child.pid, "VmHWM"),
                         time.monotonic() - start))
        child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    except TimeoutError:
        child.kill()
        child.wait()
        fail("no answers for everything sent after %gs (%d of %d)"
             % (timeout, answers["lines"], sent // len(block)))
    thread.join(5)
    for sent_at, rss, hwm, at in rows:
        print("checkpoint", sent_at, rss, hwm, "%.3f" % at)
    # The peak is the last checkpoint's VmHWM: wait4's ru_maxrss would count
    # this Python's pages from before the exec.
    print("end", "%.6f" % usage.ru_utime, "%.6f" % usage.ru_stime,
          answers["lines"], answers["zeros"], child.returncode)


def main():
    if len(sys.argv) < 2:
        fail("usage: see the top of this file")
    actions = {"run": run, "ready": ready, "count": count, "text": text,
               "settle": settle, "compare": compare, "memory": memory}
    action = actions.get(sys.argv[1])
    if action is None:
        fail("unknown action %s" % sys.argv[1])
    action(sys.argv[2:])


if __name__ == "__main__":
    main()
