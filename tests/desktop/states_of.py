#!/usr/bin/python3
"""Prints the states and screen extents of an application's elements of one
name, read through accessibility by another client, so a test checks what
the application holds after an input rather than what drovane answered.

    states_of.py PID NAME

NAME is compared with mnemonic underscores left out ("Page _2" is "Page 2").
Prints a JSON list of {"role", "states", "y"} (state nicks, the top edge
on the screen), empty when the application is not registered or has no such
element.
"""
import json
import sys
import warnings

import gi

warnings.simplefilter("ignore", DeprecationWarning)
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from axtree_oracle import application, nodes  # noqa: E402


def main():
    app = application(int(sys.argv[1]))
    wanted = sys.argv[2]
    found = []
    if app is not None:
        for node in nodes(app):
            try:
                if (node.get_name() or "").replace("_", "") != wanted:
                    continue
                states = node.get_state_set().get_states()
                found.append({"role": node.get_role_name(),
                              "states": [Atspi.StateType(s).value_nick for s in states],
                              "y": node.get_extents(Atspi.CoordType.SCREEN).y})
            except Exception:
                continue
    print(json.dumps(found))


main()
