#!/usr/bin/python3
"""A GTK 3 window with a header bar (client-side decorations) and a
notebook: its window and bar list their children in an order the children's
own indices disagree with, so a tree walk that trusts the indices reads it
out of order. Runs until it is stopped."""
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    window = Gtk.Window(title="Header bar")
    bar = Gtk.HeaderBar(title="Header bar", show_close_button=True)
    bar.pack_start(Gtk.Button(label="Open"))
    bar.pack_end(Gtk.Button(label="Save"))
    bar.pack_end(Gtk.MenuButton())
    window.set_titlebar(bar)
    notebook = Gtk.Notebook()
    for i in range(3):
        scrolled = Gtk.ScrolledWindow()
        scrolled.add(Gtk.TextView())
        notebook.append_page(scrolled, Gtk.Label(label="Document %d" % i))
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    box.pack_start(notebook, True, True, 0)
    box.pack_start(Gtk.Label(label="status"), False, False, 0)
    window.add(box)
    window.set_default_size(500, 400)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


main()
