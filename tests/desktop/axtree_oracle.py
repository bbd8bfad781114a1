#!/usr/bin/python3
"""Reads an application's accessibility tree the slow, obvious way (pyatspi,
one call at a time, no cache) and prints the records `drovane axtree` must
print for it: the same breadth-first walk, node budget, role names, label,
action and frame rules.

    axtree_oracle.py PID [--time]

With --time, the second line is the walk's wall time in seconds.
"""
import json
import re
import subprocess
import warnings
import sys
import time

import gi

warnings.simplefilter("ignore", DeprecationWarning)
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

BUDGET = 1500
EXPANSION_LIMIT = 17
INT_MIN = -(2 ** 31)

# AT-SPI role nick -> macOS role, the accessibility side's table.
ROLES = {
    "invalid": "AXUnknown", "accelerator-label": "AXStaticText", "alert": "AXWindow",
    "animation": "AXImage", "arrow": "AXArrow", "calendar": "AXCalendar", "canvas": "AXCanvas",
    "check-box": "AXCheckBox", "check-menu-item": "AXMenuItem", "color-chooser": "AXColorWell",
    "column-header": "AXColumnHeader", "combo-box": "AXComboBox", "date-editor": "AXDateField",
    "desktop-icon": "AXDesktopIcon", "desktop-frame": "AXDesktopFrame", "dial": "AXSlider",
    "dialog": "AXWindow", "directory-pane": "AXDirectoryPane", "drawing-area": "AXDrawingArea",
    "file-chooser": "AXFileChooser", "filler": "AXGroup", "focus-traversable": "AXFocusTraversable",
    "font-chooser": "AXFontChooser", "frame": "AXWindow", "glass-pane": "AXGlassPane",
    "html-container": "AXHtmlContainer", "icon": "AXImage", "image": "AXImage",
    "internal-frame": "AXInternalFrame", "label": "AXStaticText", "layered-pane": "AXLayeredPane",
    "list": "AXList", "list-item": "AXRow", "menu": "AXMenu", "menu-bar": "AXMenuBar",
    "menu-item": "AXMenuItem", "option-pane": "AXOptionPane", "page-tab": "AXRadioButton",
    "page-tab-list": "AXTabGroup", "panel": "AXGroup", "password-text": "AXTextField",
    "popup-menu": "AXMenu", "progress-bar": "AXProgressIndicator", "push-button": "AXButton",
    "radio-button": "AXRadioButton", "radio-menu-item": "AXMenuItem", "root-pane": "AXRootPane",
    "row-header": "AXRowHeader", "scroll-bar": "AXScrollBar", "scroll-pane": "AXScrollArea",
    "separator": "AXSeparator", "slider": "AXSlider", "spin-button": "AXIncrementor",
    "split-pane": "AXSplitGroup", "status-bar": "AXStatusBar", "table": "AXTable",
    "table-cell": "AXCell", "table-column-header": "AXTableColumnHeader",
    "table-row-header": "AXTableRowHeader", "tearoff-menu-item": "AXMenuItem",
    "terminal": "AXTextArea", "text": "AXTextArea", "toggle-button": "AXCheckBox",
    "tool-bar": "AXToolbar", "tool-tip": "AXHelpTag", "tree": "AXOutline", "tree-table": "AXOutline",
    "unknown": "AXUnknown", "viewport": "AXGroup", "window": "AXWindow", "extended": "AXExtended",
    "header": "AXGroup", "footer": "AXGroup", "paragraph": "AXGroup", "ruler": "AXRuler",
    "application": "AXApplication", "autocomplete": "AXComboBox", "editbar": "AXTextField",
    "embedded": "AXEmbedded", "entry": "AXTextField", "chart": "AXChart", "caption": "AXCaption",
    "document-frame": "AXDocumentFrame", "heading": "AXHeading", "page": "AXPage",
    "section": "AXGroup", "redundant-object": "AXRedundantObject", "form": "AXGroup",
    "link": "AXLink", "input-method-window": "AXInputMethodWindow", "table-row": "AXRow",
    "tree-item": "AXRow", "document-spreadsheet": "AXDocumentSpreadsheet",
    "document-presentation": "AXDocumentPresentation", "document-text": "AXTextArea",
    "document-web": "AXWebArea", "document-email": "AXDocumentEmail", "comment": "AXComment",
    "list-box": "AXList", "grouping": "AXGroup", "image-map": "AXImageMap",
    "notification": "AXNotification", "info-bar": "AXInfoBar", "level-bar": "AXLevelIndicator",
    "title-bar": "AXTitleBar", "block-quote": "AXGroup", "audio": "AXAudio", "video": "AXVideo",
    "definition": "AXGroup", "article": "AXGroup", "landmark": "AXGroup", "log": "AXGroup",
    "marquee": "AXGroup", "math": "AXMath", "rating": "AXRating", "timer": "AXGroup",
    "static": "AXStaticText", "math-fraction": "AXMathFraction", "math-root": "AXMathRoot",
    "subscript": "AXGroup", "superscript": "AXGroup", "description-list": "AXList",
    "description-term": "AXGroup", "description-value": "AXGroup", "footnote": "AXGroup",
    "content-deletion": "AXGroup", "content-insertion": "AXGroup", "mark": "AXGroup",
    "suggestion": "AXGroup", "push-button-menu": "AXMenuButton", "switch": "AXCheckBox",
}
WINDOW_ROLES = {"alert", "color-chooser", "dialog", "file-chooser", "font-chooser", "frame", "window"}
TEXT_ROLES = {"entry", "password-text", "text", "document-text", "terminal", "editbar"}
ITEM_ROLES = {"table-cell", "table-row", "tree-item", "list-item"}
FIXED_ACTIONS = {
    "click": "AXPress", "press": "AXPress", "jump": "AXPress", "toggle": "AXPress",
    "menu": "AXShowMenu", "popup": "AXShowMenu", "popup menu": "AXShowMenu",
    "showmenu": "AXShowMenu", "show menu": "AXShowMenu", "context menu": "AXShowMenu",
    "increase": "AXIncrement", "increment": "AXIncrement", "decrease": "AXDecrement",
    "decrement": "AXDecrement", "cancel": "AXCancel", "confirm": "AXConfirm",
    # Chromium's names
    "check": "AXPress", "uncheck": "AXPress", "dodefault": "AXPress", "open": "AXPress",
    "showcontextmenu": "AXShowMenu", "scrollup": "AXScrollUpByPage", "scrollbackward": "AXScrollUpByPage",
    "scrolldown": "AXScrollDownByPage", "scrollforward": "AXScrollDownByPage",
    "scrollleft": "AXScrollLeftByPage", "scrollright": "AXScrollRightByPage",
}


def nick(role):
    try:
        return Atspi.Role(role).value_nick
    except ValueError:
        return None


def mac_action(raw, role_nick):
    low = raw.lower()
    if low == "activate":
        return "AXConfirm" if role_nick in ITEM_ROLES or role_nick in TEXT_ROLES else "AXPress"
    return FIXED_ACTIONS.get(low, raw)


# Roles whose value is their own (a number, checked or not), not their text.
VALUE_ROLES = {"spin-button", "slider", "dial", "progress-bar", "level-bar", "scroll-bar", "check-box",
               "toggle-button", "switch", "radio-button", "check-menu-item", "radio-menu-item"}


def editable_text(acc, states):
    """Text that can be edited, whatever the role (LibreOffice's paragraphs)
    unless it has a value of its own: both text interfaces and the editable
    state (Firefox offers the interfaces on every container of a page)."""
    if nick(acc.get_role()) in VALUE_ROLES or not states.contains(Atspi.StateType.EDITABLE):
        return False
    interfaces = acc.get_interfaces()
    return "Text" in interfaces and "EditableText" in interfaces


def record(acc, index, depth):
    try:
        role_nick = nick(acc.get_role())
    except gi.repository.GLib.Error:
        role_nick = None  # gone since its parent listed it
    states = acc.get_state_set()
    if role_nick == "text":
        role = "AXTextArea" if states.contains(Atspi.StateType.MULTI_LINE) else "AXTextField"
    else:
        role = ROLES.get(role_nick, "AXUnknown")
    label = acc.get_name() or acc.get_description() or ""
    if not label and (role_nick in TEXT_ROLES or editable_text(acc, states)):
        text = acc.get_text_iface()
        if text is not None:
            try:
                label = text.get_text(0, -1) or ""
            except gi.repository.GLib.Error:
                label = ""
    actions = []
    action = acc.get_action_iface()
    if action is not None:
        try:
            count = min(max(action.get_n_actions(), 0), 64)
        except gi.repository.GLib.Error:
            count = 0
        for i in range(count):
            try:
                raw = action.get_action_name(i)
            except gi.repository.GLib.Error:
                continue
            if raw:
                mac = mac_action(raw, role_nick)
                if mac not in actions:
                    actions.append(mac)
    if role_nick in WINDOW_ROLES and "AXRaise" not in actions:
        actions.append("AXRaise")
    out = {"i": index, "role": role, "label": label, "actions": actions}
    if states.contains(Atspi.StateType.SHOWING):
        component = acc.get_component_iface()
        if component is not None:
            try:
                e = component.get_extents(Atspi.CoordType.SCREEN)
                if not (e.x == INT_MIN and e.y == INT_MIN):
                    out.update(x=float(e.x), y=float(e.y), width=float(e.width), height=float(e.height))
            except gi.repository.GLib.Error:
                pass
    out["depth"] = depth
    return out


def x_windows(pid):
    """The process's managed X windows: title and frame (decorations
    included, root coordinates), read with xprop and xwininfo."""
    def run(*args):
        return subprocess.run(args, capture_output=True, text=True, timeout=10).stdout
    listed = run("xprop", "-root", "_NET_CLIENT_LIST")
    windows = []
    for wid in re.findall(r"0x[0-9a-f]+", listed):
        props = run("xprop", "-id", wid, "_NET_WM_PID", "_NET_WM_NAME", "_NET_FRAME_EXTENTS")
        owner = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", props)
        if not owner or int(owner.group(1)) != pid:
            continue
        title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
        extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
        left, right, top, bottom = (int(v) for v in extents.groups()) if extents else (0, 0, 0, 0)
        info = run("xwininfo", "-id", wid)
        if "IsViewable" not in info:
            continue
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        windows.append({
            "title": title.group(1) if title else "",
            "frame": (float(field("Absolute upper-left X") - left), float(field("Absolute upper-left Y") - top),
                      float(field("Width") + left + right), float(field("Height") + top + bottom)),
        })
    return windows


def x_frame(windows, label, alone):
    """A top level's frame is its X window's: the one of the same title, or
    the process's only window when `alone`, the only top level shown."""
    for w in windows:
        if label and w["title"] == label:
            return w["frame"]
    return windows[0]["frame"] if len(windows) == 1 and alone else None


def shown(acc):
    try:
        states = acc.get_state_set()
    except gi.repository.GLib.Error:
        return False
    return states.contains(Atspi.StateType.SHOWING) or states.contains(Atspi.StateType.VISIBLE)


def children(acc):
    result = []
    try:
        count = acc.get_child_count()
    except gi.repository.GLib.Error:
        return result
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except gi.repository.GLib.Error:
            return []
        if child is not None:
            result.append(child)
    return result


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


# Nodes a search looks at, at most.
SEARCH_LIMIT = 5000


def nodes(root):
    """Every node under root, breadth first; one failing node never stops it."""
    queue = [root]
    seen = 0
    while queue and seen < SEARCH_LIMIT:
        node = queue.pop(0)
        seen += 1
        try:
            yield node
            queue.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
        except Exception:  # one failing node never stops the search
            continue


def walk(pid):
    out = []
    app = application(pid)
    if app is None:
        return out
    # The same runs as the tool's walk: the application, then one level at a
    # time, children queued only while they can still become records.
    windows = x_windows(pid)
    queue = [(app, 0)]
    while queue and len(out) < BUDGET:
        level = queue[0][1]
        is_app = level == 0
        room = 1 if is_app else BUDGET - len(out)
        run = []
        while queue and queue[0][1] == level and len(run) < room:
            run.append(queue.pop(0)[0])
        expand = level <= EXPANSION_LIMIT and (is_app or len(out) + len(run) + len(queue) < BUDGET)
        tops_shown = sum(1 for acc in run if shown(acc)) if level == 1 else 0
        for k, acc in enumerate(run):
            if not is_app:
                out.append(record(acc, len(out), level))
                alone = tops_shown == 1 and shown(acc)
                frame = x_frame(windows, out[-1]["label"], alone) if level == 1 else None
                if frame:
                    # A top level with an X window is a window, whatever its
                    # role (Qt 6 gives a filler).
                    out[-1]["role"] = "AXWindow"
                    if "AXRaise" not in out[-1]["actions"]:
                        out[-1]["actions"].append("AXRaise")
                    out[-1].update(x=frame[0], y=frame[1], width=frame[2], height=frame[3])
                    out[-1]["depth"] = out[-1].pop("depth")
            if expand:
                for child in children(acc):
                    if len(out) + (len(run) - k - 1) + len(queue) >= BUDGET:
                        break
                    queue.append((child, level + 1))
    return out


def main():
    pid = int(sys.argv[1])
    Atspi.set_timeout(1000, 5000)
    started = time.monotonic()
    records = walk(pid)
    elapsed = time.monotonic() - started
    print(json.dumps(records))
    if "--time" in sys.argv:
        print(elapsed)


if __name__ == "__main__":
    main()
