#!/usr/bin/python3
"""The tree walk of tests/desktop/axtree_oracle.py written with pyatspi, the
Python accessibility API most AT-SPI clients use: the same records, read one
call at a time through pyatspi's wrappers instead of libatspi's own
bindings. The benchmark's second baseline.

    desktop_axtree_pyatspi.py PID [--time]
"""
import json
import os
import sys
import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))
import axtree_oracle as oracle  # noqa: E402
import pyatspi  # noqa: E402

Error = Exception  # pyatspi turns every D-Bus failure into an exception


def record(acc, index, depth):
    role_nick = oracle.nick(acc.getRole())
    states = acc.getState()
    if role_nick == "text":
        role = "AXTextArea" if states.contains(pyatspi.STATE_MULTI_LINE) else "AXTextField"
    else:
        role = oracle.ROLES.get(role_nick, "AXUnknown")
    label = acc.name or acc.description or ""
    if not label and (role_nick in oracle.TEXT_ROLES or oracle.editable_text(acc, states)):
        try:
            label = acc.queryText().getText(0, -1) or ""
        except (NotImplementedError, Error):
            label = ""
    actions = []
    try:
        action = acc.queryAction()
        count = min(max(action.nActions, 0), 64)
    except (NotImplementedError, Error):
        action, count = None, 0
    for i in range(count):
        try:
            raw = action.getName(i)
        except Error:
            continue
        if raw:
            mac = oracle.mac_action(raw, role_nick)
            if mac not in actions:
                actions.append(mac)
    if role_nick in oracle.WINDOW_ROLES and "AXRaise" not in actions:
        actions.append("AXRaise")
    out = {"i": index, "role": role, "label": label, "actions": actions}
    if states.contains(pyatspi.STATE_SHOWING):
        try:
            e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if not (e.x == oracle.INT_MIN and e.y == oracle.INT_MIN):
                out.update(x=float(e.x), y=float(e.y), width=float(e.width), height=float(e.height))
        except (NotImplementedError, Error):
            pass
    out["depth"] = depth
    return out


def children(acc):
    result = []
    try:
        count = acc.childCount
    except Error:
        return result
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Error:
            return []
        if child is not None:
            result.append(child)
    return result


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def main():
    pid = int(sys.argv[1])
    started = time.monotonic()
    oracle.record, oracle.children, oracle.application = record, children, application
    records = oracle.walk(pid)
    elapsed = time.monotonic() - started
    print(json.dumps(records))
    if "--time" in sys.argv:
        print(elapsed)


if __name__ == "__main__":
    main()
