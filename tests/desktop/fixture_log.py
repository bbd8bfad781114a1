"""The JSON-lines log both fixture applications write (README.md)."""
import json


class Log:
    def __init__(self, path):
        # Appending keeps earlier runs' lines and lets several fixtures share
        # one file without clobbering each other.
        self.f = open(path, "a", encoding="utf-8")

    def __call__(self, **event):
        self.f.write(json.dumps(event, ensure_ascii=False) + "\n")
        self.f.flush()
