#!/usr/bin/python3
"""Qt 5 application with a known layout for the desktop tests.

Logs to the --log file as JSON lines in the format of fixture_gtk.py; the
events and fields are listed in README.md beside this file.
"""

import argparse
import ctypes
import ctypes.util
import os
import signal
import sys
import time

from fixture_log import Log  # noqa: E402

from PyQt5.QtCore import QEvent, QObject, QSocketNotifier, Qt, QTimer
from PyQt5.QtWidgets import (QApplication, QLineEdit, QMainWindow, QPushButton, QVBoxLayout,
                             QWidget)

TITLE = "Drovane Qt Fixture"
# Frame position (top-left of the window manager's frame) and client size.
GEOMETRY = (200, 150, 400, 200)
READY_LIMIT_S = 10.0

# Key events carry the X state (before the key, as in GTK's lines); mouse
# events carry only Qt's keyboard modifiers, named the same way.
X_MODIFIERS = [(1 << 0, "shift"), (1 << 1, "lock"), (1 << 2, "control"), (1 << 3, "mod1"),
               (1 << 4, "mod2"), (1 << 5, "mod3"), (1 << 6, "mod4"), (1 << 7, "mod5"),
               (1 << 8, "button1"), (1 << 9, "button2"), (1 << 10, "button3"),
               (1 << 11, "button4"), (1 << 12, "button5")]
MODIFIERS = [(Qt.ShiftModifier, "shift"), (Qt.ControlModifier, "control"),
             (Qt.AltModifier, "mod1"), (Qt.MetaModifier, "mod4")]
BUTTONS = {Qt.LeftButton: 1, Qt.MiddleButton: 2, Qt.RightButton: 3}


def keysym_namer():
    """X keysym names, so key lines read like the GTK fixture's."""
    try:
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XKeysymToString.restype = ctypes.c_char_p
        xlib.XKeysymToString.argtypes = [ctypes.c_ulong]
    except OSError:
        return lambda sym: None

    def name(sym):
        raw = xlib.XKeysymToString(sym) if sym else None
        return raw.decode() if raw else None
    return name


class Recorder(QObject):
    """Sees every event the application dispatches, before the widgets do."""

    def __init__(self, fixture):
        super().__init__()
        self.fixture = fixture
        self.keysym_name = keysym_namer()
        self.last = None

    def eventFilter(self, obj, event):
        try:
            self.record(obj, event)
        except Exception as e:  # a logging bug must not take input away from Qt
            self.fixture.log(event="fixture-error", error=repr(e))
        return False

    def record(self, obj, event):
        t = event.type()
        f = self.fixture
        if t not in (QEvent.KeyPress, QEvent.KeyRelease, QEvent.MouseButtonPress,
                     QEvent.MouseButtonDblClick, QEvent.MouseButtonRelease, QEvent.Wheel):
            return
        if not isinstance(obj, QWidget) or obj.window() is not f.window:
            return
        if t == QEvent.Wheel:
            # Propagated to the parents as the same event: logged once.
            key = (t, event.timestamp())
            if key == self.last:
                return
            self.last = key
            dy = event.angleDelta().y()
            f.log(event="scroll", widget=f.name_of(obj), window=TITLE,
                  direction="up" if dy > 0 else "down" if dy < 0 else "none",
                  x_root=event.globalPosition().x(), y_root=event.globalPosition().y())
            return
        # An event a widget ignores is sent on to its parent as the same
        # event; the first widget to get it is the one it was meant for.
        key = (t, event.timestamp(), int(event.nativeScanCode()) if t in (
            QEvent.KeyPress, QEvent.KeyRelease) else (event.globalX(), event.globalY()))
        if key == self.last:
            return
        self.last = key
        if t in (QEvent.KeyPress, QEvent.KeyRelease):
            sym = event.nativeVirtualKey()
            f.log(event="key-press" if t == QEvent.KeyPress else "key-release",
                  widget=f.name_of(obj), window=TITLE, keyval=sym,
                  name=self.keysym_name(sym), unicode=keysym_char(sym, event.text()),
                  keycode=event.nativeScanCode(), state=x_state(event.nativeModifiers()))
        else:
            pos = {"x": event.x(), "y": event.y(),
                   "x_root": event.globalX(), "y_root": event.globalY()}
            button = BUTTONS.get(event.button(), int(event.button()))
            if t == QEvent.MouseButtonRelease:
                f.log(event="button-release", widget=f.name_of(obj), window=TITLE,
                      button=button, **pos, state=modifiers(event.modifiers()))
            else:
                f.log(event="button-press", widget=f.name_of(obj), window=TITLE,
                      button=button, click=2 if t == QEvent.MouseButtonDblClick else 1,
                      **pos, state=modifiers(event.modifiers()))


def modifiers(mods):
    return [name for mask, name in MODIFIERS if int(mods) & int(mask)]


def x_state(state):
    names = [name for mask, name in X_MODIFIERS if state & mask]
    # As GDK adds it: Super sits on mod4 in the default keymap.
    if state & (1 << 6):
        names.insert(names.index("mod4") + 1, "super")
    return names


def keysym_char(sym, text):
    """The character a keysym stands for, as GDK's keyval_to_unicode gives it.

    Qt's text is what the key typed (Ctrl+A types U+0001); the keysym says
    which key it was, which is what the GTK fixture logs.
    """
    if 0x20 <= sym <= 0x7E or 0xA0 <= sym <= 0xFF:
        return chr(sym)
    if sym & 0xFF000000 == 0x01000000:
        return chr(sym & 0xFFFFFF)
    return text if len(text) == 1 else ""


class Fixture:
    def __init__(self, log):
        self.log = log
        self.ready_logged = False
        self.quitting = False
        self.started = time.monotonic()
        self.last_geometry = None

        # A main window, as real applications have: accessibility shows it
        # as a frame, where a bare widget would be a filler.
        w = QMainWindow()
        w.setObjectName("window")
        w.setWindowTitle(TITLE)
        w.setAccessibleName(TITLE)
        x, y, width, height = GEOMETRY
        # Moved before it is shown, so Qt asks for this position with a
        # position hint that the window manager honours.
        w.move(x, y)
        w.resize(width, height)
        central = QWidget()
        central.setObjectName("central")
        w.setCentralWidget(central)
        layout = QVBoxLayout(central)

        button = QPushButton("Press me")
        button.setObjectName("press")
        button.clicked.connect(lambda: self.log(event="clicked", widget="press"))
        layout.addWidget(button)

        line = QLineEdit()
        line.setObjectName("line")
        line.setAccessibleName("line")
        line.textChanged.connect(lambda text: self.log(event="text", widget="line", text=text))
        line.returnPressed.connect(lambda: self.log(event="activate", widget="line",
                                                    text=line.text()))
        layout.addWidget(line)
        layout.addStretch(1)
        self.window, self.button, self.line = w, button, line

        app = QApplication.instance()
        app.focusWindowChanged.connect(self.on_focus_window)
        self.was_active = False
        w.show()
        line.setFocus()
        self.timer = QTimer()
        self.timer.timeout.connect(self.check_ready)
        self.timer.start(25)

    def name_of(self, widget):
        while widget is not None and not widget.objectName():
            widget = widget.parentWidget()
        return widget.objectName() if widget is not None else None

    def on_focus_window(self, window):
        active = window is not None and window is self.window.windowHandle()
        if active != self.was_active:
            self.was_active = active
            self.log(event="focus-in" if active else "focus-out", widget="window", window=TITLE)

    def geometry(self):
        w = self.window
        g, f = w.geometry(), w.frameGeometry()
        return {"title": TITLE, "xid": int(w.winId()), "x": g.x(), "y": g.y(),
                "width": g.width(), "height": g.height(),
                "frame": {"x": f.x(), "y": f.y(), "width": f.width(), "height": f.height()}}

    def check_ready(self):
        late = time.monotonic() - self.started > READY_LIMIT_S
        handle = self.window.windowHandle()
        if not late and (handle is None or not handle.isExposed()):
            return
        g = self.geometry()
        # On Wayland the compositor's title bar is not part of the window.
        framed = g["frame"]["height"] > g["height"] or QApplication.platformName() == "wayland"
        # A headless Wayland seat has no keyboard until some client makes
        # one, so no window there becomes active before the first input.
        wayland = QApplication.platformName() == "wayland"
        settled = framed and (self.window.isActiveWindow() or wayland) and g == self.last_geometry
        self.last_geometry = g
        if not settled and not late:
            return
        self.timer.stop()
        self.ready_logged = True
        self.log(event="ready", pid=os.getpid(), toolkit="qt", windows=[g],
                 active=TITLE if self.window.isActiveWindow() else None)

    def quit(self, reason):
        if self.quitting:
            return
        self.quitting = True
        self.log(event="exit", reason=reason)
        QApplication.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True, help="append JSON lines to this file")
    args = parser.parse_args()

    log = Log(args.log)
    app = QApplication(sys.argv[:1])
    app.setApplicationName("drovane-fixture-qt")
    app.setApplicationDisplayName("Drovane Qt Fixture")
    fixture = Fixture(log)
    recorder = Recorder(fixture)
    app.installEventFilter(recorder)

    # Python runs its signal handlers only between bytecodes; a wake-up pipe
    # watched by Qt gets them run while the event loop sleeps.
    read_fd, write_fd = os.pipe()
    os.set_blocking(write_fd, False)
    signal.set_wakeup_fd(write_fd)
    notifier = QSocketNotifier(read_fd, QSocketNotifier.Read)
    notifier.activated.connect(lambda: os.read(read_fd, 64))
    for signum, reason in ((signal.SIGTERM, "sigterm"), (signal.SIGINT, "sigint"),
                           (signal.SIGHUP, "sighup")):
        signal.signal(signum, lambda _s, _f, reason=reason: fixture.quit(reason))
    return app.exec_()


if __name__ == "__main__":
    sys.exit(main())
