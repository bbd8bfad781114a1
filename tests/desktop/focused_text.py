#!/usr/bin/python3
"""Prints what an application's focused text holds, read through
accessibility the way an assistive tool reads it, so a test checks what the
application holds rather than what drovane answered.

    focused_text.py PID          the FOCUSED elements that have a Text interface
    focused_text.py PID --focus NAME
                                 first gives the focus to the editable element NAME

Prints a JSON list of {"role", "text"}, outermost first (empty when the
application is not registered or nothing with text is focused). The text is
read with the character count: GTK 4 answers "" to GetText(0, -1).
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
    found = []
    if app is not None and len(sys.argv) >= 4 and sys.argv[2] == "--focus":
        for node in nodes(app):
            try:
                if node.get_name() == sys.argv[3] and "EditableText" in node.get_interfaces():
                    node.get_component_iface().grab_focus()
                    break
            except Exception:
                continue
    if app is not None:
        for node in nodes(app):
            try:
                if (node.get_state_set().contains(Atspi.StateType.FOCUSED)
                        and "Text" in node.get_interfaces()):
                    found.append({"role": node.get_role_name(),
                                  "text": node.get_text(0, node.get_character_count())})
            except Exception:
                continue
    print(json.dumps(found))


main()
