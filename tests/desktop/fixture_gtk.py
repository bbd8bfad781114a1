#!/usr/bin/python3
"""GTK 3 application with a known layout for the desktop tests.

Everything it receives is appended to the --log file as JSON lines, flushed
at once, so a test can wait for an event and then check what arrived. The
events and their fields are listed in README.md beside this file.
"""

import argparse
import os
import signal
import sys
import time

from fixture_log import Log  # noqa: E402

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import GLib  # noqa: E402

# Before Gtk is imported, which initialises GTK and fixes the names from
# argv: the accessibility tree's application name, WM_CLASS, and the name
# of GDK's hidden leader window (so a search for a window title finds only
# the window).
GLib.set_prgname("drovane-fixture-gtk")
GLib.set_application_name("drovane-fixture-gtk")

from gi.repository import Gdk, Gtk  # noqa: E402

# On Wayland there are no X windows, and no frame the fixture can see: the
# compositor draws (or leaves out) the title bar on its own side.
ON_X11 = type(Gdk.Display.get_default()).__name__ == "X11Display"
if ON_X11:
    gi.require_version("GdkX11", "3.0")
    from gi.repository import GdkX11  # noqa: E402

TITLE_ONE = "Drovane Fixture"
TITLE_TWO = "Drovane Fixture Two"
# Frame position (top-left of the window manager's frame) and client size.
GEOMETRY_ONE = (100, 80, 640, 520)
GEOMETRY_TWO = (800, 120, 360, 260)
# How long to wait for the window manager before reporting ready anyway, so a
# test sees the fixture (unframed) instead of timing out on it.
READY_LIMIT_S = 10.0

MODIFIERS = [
    (Gdk.ModifierType.SHIFT_MASK, "shift"),
    (Gdk.ModifierType.LOCK_MASK, "lock"),
    (Gdk.ModifierType.CONTROL_MASK, "control"),
    (Gdk.ModifierType.MOD1_MASK, "mod1"),
    (Gdk.ModifierType.MOD2_MASK, "mod2"),
    (Gdk.ModifierType.MOD3_MASK, "mod3"),
    (Gdk.ModifierType.MOD4_MASK, "mod4"),
    (Gdk.ModifierType.MOD5_MASK, "mod5"),
    (Gdk.ModifierType.SUPER_MASK, "super"),
    (Gdk.ModifierType.HYPER_MASK, "hyper"),
    (Gdk.ModifierType.META_MASK, "meta"),
    (Gdk.ModifierType.BUTTON1_MASK, "button1"),
    (Gdk.ModifierType.BUTTON2_MASK, "button2"),
    (Gdk.ModifierType.BUTTON3_MASK, "button3"),
    (Gdk.ModifierType.BUTTON4_MASK, "button4"),
    (Gdk.ModifierType.BUTTON5_MASK, "button5"),
]
BUTTON_MASKS = [(Gdk.ModifierType.BUTTON1_MASK, 1), (Gdk.ModifierType.BUTTON2_MASK, 2),
                (Gdk.ModifierType.BUTTON3_MASK, 3), (Gdk.ModifierType.BUTTON4_MASK, 4),
                (Gdk.ModifierType.BUTTON5_MASK, 5)]
CLICKS = {Gdk.EventType.BUTTON_PRESS: 1, Gdk.EventType._2BUTTON_PRESS: 2,
          Gdk.EventType._3BUTTON_PRESS: 3}
SCROLL_DIRECTIONS = {Gdk.ScrollDirection.UP: "up", Gdk.ScrollDirection.DOWN: "down",
                     Gdk.ScrollDirection.LEFT: "left", Gdk.ScrollDirection.RIGHT: "right",
                     Gdk.ScrollDirection.SMOOTH: "smooth"}
CROSSING_MODES = {Gdk.CrossingMode.NORMAL: "normal", Gdk.CrossingMode.GRAB: "grab",
                  Gdk.CrossingMode.UNGRAB: "ungrab", Gdk.CrossingMode.GTK_GRAB: "gtk-grab",
                  Gdk.CrossingMode.GTK_UNGRAB: "gtk-ungrab",
                  Gdk.CrossingMode.STATE_CHANGED: "state-changed",
                  Gdk.CrossingMode.TOUCH_BEGIN: "touch-begin",
                  Gdk.CrossingMode.TOUCH_END: "touch-end",
                  Gdk.CrossingMode.DEVICE_SWITCH: "device-switch"}
CROSSING_DETAILS = {Gdk.NotifyType.ANCESTOR: "ancestor", Gdk.NotifyType.VIRTUAL: "virtual",
                    Gdk.NotifyType.INFERIOR: "inferior",
                    Gdk.NotifyType.NONLINEAR: "nonlinear",
                    Gdk.NotifyType.NONLINEAR_VIRTUAL: "nonlinear-virtual",
                    Gdk.NotifyType.UNKNOWN: "unknown"}

CSS = b"""
#pad { background-color: #c8d8f0; border: 1px solid #406080; }
#pad-caption { color: #203050; }
"""


def number(v):
    """Whole numbers as ints so a test can compare 300 with 300."""
    v = float(v)
    return int(v) if v.is_integer() else round(v, 3)


class Fixture:
    def __init__(self, log, one_window):
        self.log = log
        self.named = set()
        self.windows = []
        self.ready_logged = False
        self.quitting = False
        self.ready_started = time.monotonic()
        self.last_geometry = None
        self.last_selection = None
        self.selecting = False
        # Button held since a press: (button, widget name, window, from, motions).
        self.press = None

        provider = Gtk.CssProvider()
        provider.load_from_data(CSS)
        Gtk.StyleContext.add_provider_for_screen(
            Gdk.Screen.get_default(), provider, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)

        self.one = self.build_window_one()
        self.windows.append(self.one)
        if not one_window:
            self.two = self.build_window_two()
            self.windows.append(self.two)

        # Seeing events before GTK dispatches them logs every press, key and
        # scroll, also those a widget consumes and never lets bubble up.
        Gdk.Event.handler_set(self.on_gdk_event)

        # Mapped last so the window manager focuses it: typing without a
        # click first goes to window one's entry.
        for w in reversed(self.windows):
            w.show_all()
        GLib.timeout_add(25, self.check_ready)

    # ---- building ----------------------------------------------------------

    def name(self, widget, name, accessible=None):
        widget.set_name(name)
        Gtk.Buildable.set_name(widget, name)
        if accessible is not None:
            widget.get_accessible().set_name(accessible)
        self.named.add(name)
        return widget

    def toplevel(self, title, name, geometry):
        w = self.name(Gtk.Window(title=title), name)
        x, y, width, height = geometry
        w.set_default_size(width, height)
        # Before showing: GTK then asks for this position with the program
        # position hint, which openbox honours instead of placing the window
        # where it sees room.
        w.set_gravity(Gdk.Gravity.NORTH_WEST)
        w.move(x, y)
        w.connect("focus-in-event", self.on_focus, "focus-in")
        w.connect("focus-out-event", self.on_focus, "focus-out")
        w.connect("delete-event", self.on_delete)
        return w

    def button(self, label, name):
        b = self.name(Gtk.Button(label=label), name)
        b.connect("clicked", lambda _b: self.log(event="clicked", widget=name))
        return b

    def entry(self, name):
        e = self.name(Gtk.Entry(), name, accessible=name)
        e.connect("changed", lambda e: self.log(event="text", widget=name, text=e.get_text()))
        e.connect("activate", lambda e: self.log(event="activate", widget=name,
                                                 text=e.get_text()))
        return e

    def menu_item(self, label, name, on_activate=None):
        item = self.name(Gtk.MenuItem.new_with_mnemonic(label), name)
        if on_activate is not None:
            item.connect("activate", on_activate)
        return item

    def build_window_one(self):
        w = self.toplevel(TITLE_ONE, "window-one", GEOMETRY_ONE)
        box = self.name(Gtk.Box(orientation=Gtk.Orientation.VERTICAL), "main-box")
        w.add(box)

        menubar = self.name(Gtk.MenuBar(), "menubar")
        file_item = self.menu_item("_File", "file")
        file_menu = self.name(Gtk.Menu(), "file-menu")
        file_menu.connect("show", lambda _m: self.log(event="menu-shown", widget="file-menu"))
        file_menu.append(self.menu_item(
            "_Open", "file-open",
            lambda _i: self.log(event="activate", widget="file-open", label="Open")))
        file_menu.append(self.menu_item("_Quit", "file-quit", self.on_quit_item))
        file_item.set_submenu(file_menu)
        menubar.append(file_item)
        box.pack_start(menubar, False, False, 0)

        # Boxes rather than a grid: a grid lists its children to accessibility
        # in reverse order, which would make the tree read backwards.
        row = self.name(Gtk.Box(spacing=6), "button-row")
        row.set_border_width(6)
        row.pack_start(self.button("Alpha", "alpha"), False, False, 0)
        row.pack_start(self.button("Beta", "beta"), False, False, 0)
        self.entry_one = self.entry("entry")
        row.pack_start(self.entry_one, True, True, 0)
        box.pack_start(row, False, False, 0)

        row = self.name(Gtk.Box(spacing=6), "area-row")
        row.set_border_width(6)
        row.pack_start(self.build_pad(), False, False, 0)
        row.pack_start(self.build_list(), False, False, 0)
        row.pack_start(self.build_scroll_area(), True, True, 0)
        box.pack_start(row, False, False, 0)

        self.entry_one.grab_focus()
        return w

    def build_pad(self):
        pad = self.name(Gtk.EventBox(), "pad", accessible="Pad")
        pad.set_size_request(200, 120)
        pad.set_valign(Gtk.Align.START)
        pad.add_events(Gdk.EventMask.BUTTON_PRESS_MASK | Gdk.EventMask.BUTTON_RELEASE_MASK
                       | Gdk.EventMask.BUTTON_MOTION_MASK | Gdk.EventMask.SCROLL_MASK
                       | Gdk.EventMask.SMOOTH_SCROLL_MASK | Gdk.EventMask.ENTER_NOTIFY_MASK
                       | Gdk.EventMask.LEAVE_NOTIFY_MASK)
        # Its own accessible name, so that a search for "Pad" finds the pad
        # alone and not its caption as well.
        caption = self.name(Gtk.Label(label="Pad"), "pad-caption", accessible="Pad caption")
        pad.add(caption)
        self.pad = pad
        return pad

    def build_list(self):
        store = Gtk.ListStore(str)
        for i in range(1, 31):
            store.append(["Row %d" % i])
        view = self.name(Gtk.TreeView(model=store), "list", accessible="list")
        view.set_headers_visible(False)
        view.append_column(Gtk.TreeViewColumn("Name", Gtk.CellRendererText(), text=0))
        selection = view.get_selection()
        selection.set_mode(Gtk.SelectionMode.MULTIPLE)
        selection.connect("changed", self.on_selection)
        view.connect("row-activated", lambda v, path, _c: self.log(
            event="row-activated", widget="list", row=v.get_model()[path][0]))
        view.connect("button-press-event", self.on_list_button)
        view.connect("popup-menu", self.on_list_popup_key)

        menu = self.name(Gtk.Menu(), "list-menu")
        for label, name in (("Copy", "list-copy"), ("Delete", "list-delete")):
            menu.append(self.menu_item(label, name, self.on_list_item))
        menu.attach_to_widget(view, None)
        menu.show_all()
        self.list_view, self.list_menu = view, menu

        scrolled = self.name(Gtk.ScrolledWindow(), "list-scroll")
        scrolled.set_policy(Gtk.PolicyType.NEVER, Gtk.PolicyType.AUTOMATIC)
        scrolled.set_overlay_scrolling(False)
        scrolled.set_size_request(200, 220)
        scrolled.add(view)
        return scrolled

    def build_scroll_area(self):
        scrolled = self.name(Gtk.ScrolledWindow(), "scroll", accessible="scroll")
        scrolled.set_policy(Gtk.PolicyType.NEVER, Gtk.PolicyType.ALWAYS)
        # Classic scrollbars: overlay ones only appear while the pointer is
        # near, so a screenshot or an accessibility query would miss them.
        scrolled.set_overlay_scrolling(False)
        scrolled.set_size_request(180, 220)
        lines = self.name(Gtk.Box(orientation=Gtk.Orientation.VERTICAL), "scroll-lines")
        for i in range(1, 101):
            label = Gtk.Label(label="Line %d" % i)
            label.set_xalign(0)
            lines.pack_start(label, False, False, 0)
        scrolled.add(lines)
        adj = scrolled.get_vadjustment()
        adj.connect("value-changed", lambda a: self.log(
            event="scroll-value", widget="scroll", value=number(a.get_value()),
            upper=number(a.get_upper()), page_size=number(a.get_page_size())))
        return scrolled

    def build_window_two(self):
        w = self.toplevel(TITLE_TWO, "window-two", GEOMETRY_TWO)
        box = self.name(Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6), "two-box")
        box.set_border_width(12)
        box.pack_start(self.button("Gamma", "gamma"), False, False, 0)
        entry = self.entry("entry2")
        box.pack_start(entry, False, False, 0)
        w.add(box)
        # As in window one: once the window is active, typing lands here.
        entry.grab_focus()
        return w

    # ---- widget signals ------------------------------------------------------

    def selected_rows(self):
        model, paths = self.list_view.get_selection().get_selected_rows()
        return [model[p][0] for p in paths]

    def on_selection(self, _selection):
        if self.selecting:
            return
        rows = self.selected_rows()
        # GTK emits "changed" also when nothing changed (a click on the row
        # already selected); a test wants one line per actual change.
        if rows != self.last_selection:
            self.last_selection = rows
            self.log(event="selection", widget="list", rows=rows)

    def on_list_button(self, view, event):
        if event.type != Gdk.EventType.BUTTON_PRESS or event.button != 3:
            return False
        row = None
        hit = view.get_path_at_pos(int(event.x), int(event.y))
        if hit is not None:
            path = hit[0]
            row = view.get_model()[path][0]
            # As file managers do: a right click on an unselected row acts on
            # that row alone, one on a selected row on the whole selection.
            selection = view.get_selection()
            # One selection line for the change, not one for the unselect
            # and another for the select.
            self.selecting = True
            if not selection.path_is_selected(path):
                selection.unselect_all()
                selection.select_path(path)
            self.selecting = False
            self.on_selection(selection)
        self.log(event="context-menu", widget="list", trigger="button", row=row)
        self.list_menu.popup_at_pointer(event)
        return True

    def on_list_popup_key(self, view):
        rows = self.selected_rows()
        self.log(event="context-menu", widget="list", trigger="key",
                 row=rows[0] if rows else None)
        self.list_menu.popup_at_widget(view, Gdk.Gravity.CENTER, Gdk.Gravity.NORTH_WEST, None)
        return True

    def on_list_item(self, item):
        self.log(event="activate", widget=item.get_name(), label=item.get_label(),
                 rows=self.selected_rows())

    def on_quit_item(self, _item):
        self.log(event="activate", widget="file-quit", label="Quit")
        self.quit("quit-menu")

    def on_focus(self, window, _event, kind):
        self.log(event=kind, widget=window.get_name(), window=window.get_title())
        return False

    def on_delete(self, window, _event):
        self.log(event="window-closed", widget=window.get_name(), window=window.get_title())
        if window is self.one:
            self.quit("window-closed")
        else:
            window.hide()
        return True

    def quit(self, reason):
        if self.quitting:
            return
        self.quitting = True
        self.log(event="exit", reason=reason)
        Gtk.main_quit()

    # ---- raw events ----------------------------------------------------------

    def resolve(self, widget):
        """The nearest named widget at or above widget, and its window title."""
        found = None
        while widget is not None:
            if found is None and widget.get_name() in self.named:
                found = widget
            if isinstance(widget, Gtk.Window) and widget in self.windows:
                return found, widget.get_title()
            if isinstance(widget, Gtk.Window) and isinstance(widget.get_child(), Gtk.Menu):
                # A popup menu's window: continue from the menu, then from
                # what the menu is attached to.
                widget = widget.get_child()
                continue
            if isinstance(widget, Gtk.Menu):
                if found is None and widget.get_name() in self.named:
                    found = widget
                parent = widget.get_attach_widget()
                widget = parent if parent is not None else widget.get_parent()
                continue
            widget = widget.get_parent()
        return found, None

    def origin(self, widget):
        """Root coordinates of widget's top-left corner."""
        gdkwin = widget.get_window()
        if gdkwin is None:
            return 0, 0
        _, x, y = gdkwin.get_origin()
        if not widget.get_has_window():
            alloc = widget.get_allocation()
            x, y = x + alloc.x, y + alloc.y
        return x, y

    def where(self, widget, event):
        _, xr, yr = event.get_root_coords()
        ox, oy = self.origin(widget) if widget is not None else (xr, yr)
        return {"x": number(xr - ox), "y": number(yr - oy),
                "x_root": number(xr), "y_root": number(yr)}

    def state(self, event):
        ok, state = event.get_state()
        if not ok:
            return []
        keymap = Gdk.Keymap.get_for_display(Gdk.Display.get_default())
        state = keymap.add_virtual_modifiers(state)
        return [name for mask, name in MODIFIERS if state & mask]

    def on_gdk_event(self, event, *_data):
        try:
            self.record(event)
        except Exception as e:  # a logging bug must not take input away from GTK
            self.log(event="fixture-error", error=repr(e))
        Gtk.main_do_event(event)

    def record(self, event):
        t = event.type
        if t in (Gdk.EventType.KEY_PRESS, Gdk.EventType.KEY_RELEASE):
            self.record_key(event)
            return
        if t not in CLICKS and t not in (Gdk.EventType.BUTTON_RELEASE, Gdk.EventType.SCROLL,
                                         Gdk.EventType.MOTION_NOTIFY,
                                         Gdk.EventType.ENTER_NOTIFY,
                                         Gdk.EventType.LEAVE_NOTIFY):
            return
        widget, title = self.resolve(Gtk.get_event_widget(event))
        name = widget.get_name() if widget is not None else None
        if t in (Gdk.EventType.ENTER_NOTIFY, Gdk.EventType.LEAVE_NOTIFY):
            # Crossings only for the pad: every button and entry has windows
            # of its own, and logging all of them would bury the rest.
            if widget is self.pad and Gtk.get_event_widget(event) is self.pad:
                self.log(event="enter" if t == Gdk.EventType.ENTER_NOTIFY else "leave",
                         widget=name, window=title, **self.where(widget, event),
                         mode=CROSSING_MODES.get(event.mode, str(event.mode)),
                         detail=CROSSING_DETAILS.get(event.detail, str(event.detail)))
            return
        pos = self.where(widget, event)
        # event.button would be the union's button struct, not its number.
        _, button = event.get_button()
        if t in CLICKS:
            self.log(event="button-press", widget=name, window=title, button=button,
                     click=CLICKS[t], **pos, state=self.state(event))
            if t == Gdk.EventType.BUTTON_PRESS and self.press is None:
                self.press = [button, name, title, [pos["x_root"], pos["y_root"]], 0]
        elif t == Gdk.EventType.BUTTON_RELEASE:
            self.log(event="button-release", widget=name, window=title, button=button,
                     **pos, state=self.state(event))
            if self.press is not None and self.press[0] == button:
                _, pname, ptitle, start, motions = self.press
                self.press = None
                if motions:
                    self.log(event="drag", widget=pname, window=ptitle, button=button,
                             **{"from": start, "to": [pos["x_root"], pos["y_root"]]},
                             motions=motions)
        elif t == Gdk.EventType.MOTION_NOTIFY:
            ok, state = event.get_state()
            held = [b for mask, b in BUTTON_MASKS if ok and state & mask]
            if held:
                if self.press is not None:
                    self.press[4] += 1
                self.log(event="drag-motion", widget=name, window=title, buttons=held, **pos)
        elif t == Gdk.EventType.SCROLL:
            direction = event.direction
            dx = dy = 0
            if direction == Gdk.ScrollDirection.SMOOTH:
                _, dx, dy = event.get_scroll_deltas()
            self.log(event="scroll", widget=name, window=title,
                     direction=SCROLL_DIRECTIONS.get(direction, str(direction)),
                     dx=number(dx), dy=number(dy), **pos, state=self.state(event))

    def record_key(self, event):
        # An open menu takes the keys, whichever window they arrive at.
        target = Gtk.grab_get_current()
        if not isinstance(target, Gtk.MenuShell):
            top = Gtk.get_event_widget(event)
            top = top.get_toplevel() if top is not None else None
            target = top.get_focus() if isinstance(top, Gtk.Window) else None
            target = target if target is not None else top
        widget, title = self.resolve(target)
        code = Gdk.keyval_to_unicode(event.keyval)
        self.log(event="key-press" if event.type == Gdk.EventType.KEY_PRESS else "key-release",
                 widget=widget.get_name() if widget is not None else None, window=title,
                 keyval=event.keyval, name=Gdk.keyval_name(event.keyval),
                 unicode=chr(code) if code else "", keycode=event.hardware_keycode,
                 state=self.state(event))

    # ---- ready ---------------------------------------------------------------

    def geometry(self, window):
        gdkwin = window.get_window()
        _, x, y = gdkwin.get_origin()
        frame = gdkwin.get_frame_extents()
        return {"title": window.get_title(),
                "xid": GdkX11.X11Window.get_xid(gdkwin) if ON_X11 else 0,
                "x": x, "y": y, "width": gdkwin.get_width(), "height": gdkwin.get_height(),
                "frame": {"x": frame.x, "y": frame.y,
                          "width": frame.width, "height": frame.height}}

    def framed(self, g):
        if not ON_X11:
            return True
        f = g["frame"]
        return ((f["width"] > g["width"] or f["height"] > g["height"])
                and f["x"] <= g["x"] and f["y"] <= g["y"]
                and f["x"] + f["width"] >= g["x"] + g["width"]
                and f["y"] + f["height"] >= g["y"] + g["height"])

    def check_ready(self):
        if self.ready_logged:
            return False
        late = time.monotonic() - self.ready_started > READY_LIMIT_S
        if not all(w.get_mapped() and w.get_window() is not None
                   and w.get_window().is_viewable() for w in self.windows) and not late:
            return True
        geometry = [self.geometry(w) for w in self.windows]
        # A headless Wayland seat has no keyboard until some client makes
        # one, so no window there becomes active before the first input.
        settled = (all(self.framed(g) for g in geometry) and (self.one.is_active() or not ON_X11)
                   and geometry == self.last_geometry)
        self.last_geometry = geometry
        if not settled and not late:
            return True
        active = [w.get_title() for w in self.windows if w.is_active()]
        self.ready_logged = True
        self.log(event="ready", pid=os.getpid(), toolkit="gtk", windows=geometry,
                 active=active[0] if active else None)
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True, help="append JSON lines to this file")
    parser.add_argument("--one-window", action="store_true", help="only window one")
    args = parser.parse_args()

    log = Log(args.log)
    Gtk.init(sys.argv[:1])
    fixture = Fixture(log, args.one_window)
    # At GDK's own priority: on Wayland GDK's event source starts a read of
    # the display before each poll and finishes it after, but GLib leaves
    # sources of a lower priority than the one that woke it unfinished, and
    # gtk_main's last flush then waits for that read forever.
    for signum, reason in ((signal.SIGTERM, "sigterm"), (signal.SIGINT, "sigint"),
                           (signal.SIGHUP, "sighup")):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum,
                             lambda reason=reason: fixture.quit(reason) or False)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
