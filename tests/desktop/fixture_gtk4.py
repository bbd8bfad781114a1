#!/usr/bin/python3
"""A GTK 4 window with one entry, for the typing tests: GTK 4 gives no text
through accessibility (Text.GetText answers ""), so the entry's text is
read from its own log.

    fixture_gtk4.py --log FILE

Logs "ready" (with the pid) once the window is shown, "text"
with the entry's whole text on every change, and "key-press" with the
keyval's name for each key the entry's window receives.
"""
import argparse
import os
import signal
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

from fixture_log import Log  # noqa: E402

TITLE = "Drovane GTK 4 Fixture"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True, help="append JSON lines to this file")
    args = parser.parse_args()
    log = Log(args.log)
    GLib.set_prgname("drovane-fixture-gtk4")

    app = Gtk.Application(application_id=None)
    state = {"ready": False}

    def activate(application):
        window = Gtk.ApplicationWindow(application=application, title=TITLE)
        window.set_default_size(420, 120)
        entry = Gtk.Entry()
        entry.set_name("entry")
        entry.connect("changed", lambda e: log(event="text", widget="entry", text=e.get_text()))
        keys = Gtk.EventControllerKey()
        keys.set_propagation_phase(Gtk.PropagationPhase.CAPTURE)
        keys.connect("key-pressed", lambda c, keyval, code, mods: log(
            event="key-press", widget="entry", name=Gdk.keyval_name(keyval)) and False)
        window.add_controller(keys)
        window.set_child(entry)

        # Shown is enough: a headless Wayland seat has no keyboard until some
        # client makes one, so the window is not active before the first input.
        def check():
            if not state["ready"] and window.get_mapped():
                state["ready"] = True
                log(event="ready", pid=os.getpid(), toolkit="gtk4", windows=[{"title": TITLE}])
                return False
            return True
        GLib.timeout_add(25, check)
        window.present()

    app.connect("activate", activate)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum, lambda: app.quit() or False)
    app.run(sys.argv[:1])


if __name__ == "__main__":
    main()
