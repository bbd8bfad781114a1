#!/usr/bin/python3
"""Adds the cells of the given names to their table's selection, through
accessibility as another client would, so a test can set up a multiple
selection without synthetic input.

    select_rows.py PID NAME...

Prints how many cells were added.
"""
import sys
import warnings

import gi

warnings.simplefilter("ignore", DeprecationWarning)
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402,F401

from axtree_oracle import application, nodes  # noqa: E402


def main():
    app = application(int(sys.argv[1]))
    wanted = set(sys.argv[2:])
    added = 0
    if app is not None:
        for node in nodes(app):
            try:
                if node.get_name() not in wanted:
                    continue
                selection = node.get_parent().get_selection_iface()
                if selection is not None and selection.select_child(node.get_index_in_parent()):
                    added += 1
            except Exception:
                continue
    print(added)


main()
