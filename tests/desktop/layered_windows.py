"""Windows of one process for the window-list layers and activation: a dock,
a window kept above the others and a plain window, shown until the process
is stopped."""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def window(title, x, y):
    w = Gtk.Window(title=title)
    w.set_default_size(200, 40)
    w.move(x, y)
    return w


def main():
    dock = window("dock", 0, 700)
    dock.set_type_hint(Gdk.WindowTypeHint.DOCK)
    above = window("above", 300, 300)
    above.set_keep_above(True)
    plain = window("plain", 100, 100)
    for w in (dock, above, plain):
        w.show_all()
    Gtk.main()


if __name__ == "__main__":
    sys.exit(main())
