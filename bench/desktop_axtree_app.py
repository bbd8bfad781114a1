#!/usr/bin/python3
"""A GTK 3 window of about N accessible elements for the tree-dump benchmark:
rows of buttons, labels, check boxes and entries in boxes. Prints "ready"
on stdout once the window is mapped.

    desktop_axtree_app.py [--elements N] [--flat]

--flat puts every element in one box, the widest container a hit-test
can meet.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def main():
    count = 1500
    if "--elements" in sys.argv:
        count = int(sys.argv[sys.argv.index("--elements") + 1])
    per_row = count if "--flat" in sys.argv else 24
    window = Gtk.Window(title="Drovane tree bench")
    window.set_default_size(1200, 780)
    scroll = Gtk.ScrolledWindow()
    column = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    scroll.add(column)
    window.add(scroll)
    # The window, the scroll pane, its viewport and bars, the column.
    made = 6
    row_number = 0
    while made < count:
        row = Gtk.Box(orientation=Gtk.Orientation.HORIZONTAL)
        column.pack_start(row, False, False, 0)
        made += 1
        for k in range(per_row):
            if made >= count:
                break
            kind = k % 4
            name = "r%dc%d" % (row_number, k)
            if kind == 0:
                widget = Gtk.Button(label=name)
            elif kind == 1:
                widget = Gtk.Label(label=name)
            elif kind == 2:
                widget = Gtk.CheckButton(label=name)
            else:
                widget = Gtk.Entry()
                widget.set_text(name)
                widget.set_width_chars(4)
            row.pack_start(widget, False, False, 0)
            made += 1
        row_number += 1
    window.connect("destroy", Gtk.main_quit)
    window.show_all()

    def ready():
        print("ready", flush=True)
        return False

    GLib.timeout_add(300, ready)
    Gtk.main()


if __name__ == "__main__":
    main()
