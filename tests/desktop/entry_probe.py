#!/usr/bin/python3
"""Finds a text entry of an application through accessibility and prints it,
so a test can type into an application it did not write and read back what
arrived.

    entry_probe.py PID           the first showing, enabled, editable one-line entry
    entry_probe.py PID X Y       the entry whose extents contain (X, Y)

Prints one JSON object {"x", "y", "width", "height", "text"} or null.
"""
import json
import sys
import warnings

import gi

warnings.simplefilter("ignore", DeprecationWarning)
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from axtree_oracle import application  # noqa: E402


def entries(root):
    queue = [root]
    while queue:
        node = queue.pop(0)
        try:
            states = node.get_state_set()
            # GTK 3 gives its entries the text role.
            if (node.get_role() in (Atspi.Role.ENTRY, Atspi.Role.TEXT)
                    and all(states.contains(s) for s in (
                        Atspi.StateType.SHOWING, Atspi.StateType.EDITABLE,
                        Atspi.StateType.SINGLE_LINE, Atspi.StateType.ENABLED))):
                yield node
            queue.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
        except Exception:  # one failing node never stops the search
            continue


def describe(node):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    text = node.get_text(0, -1) if node.get_text_iface() else ""
    return {"x": r.x, "y": r.y, "width": r.width, "height": r.height, "text": text}


def main():
    pid = int(sys.argv[1])
    point = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) >= 4 else None
    app = application(pid)
    found = None
    if app is not None:
        for node in entries(app):
            d = describe(node)
            if point is None or (d["x"] <= point[0] < d["x"] + d["width"]
                                 and d["y"] <= point[1] < d["y"] + d["height"]):
                found = d
                break
    print(json.dumps(found))


main()
