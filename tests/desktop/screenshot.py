#!/usr/bin/python3
"""Saves the whole screen of $DISPLAY as a PNG: screenshot.py OUT.png"""

import sys

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: screenshot.py OUT.png\n")
        return 2
    # Gdk.init rather than Gtk: no widgets, so no accessibility bridge to
    # start and no application to show up in the accessibility tree.
    Gdk.init([])
    display = Gdk.Display.get_default()
    if display is None:
        sys.stderr.write("screenshot.py: cannot open the display (is DISPLAY set?)\n")
        return 1
    root = Gdk.get_default_root_window()
    pixbuf = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
    if pixbuf is None:
        sys.stderr.write("screenshot.py: could not read the screen\n")
        return 1
    pixbuf.savev(sys.argv[1], "png", [], [])
    return 0


if __name__ == "__main__":
    sys.exit(main())
