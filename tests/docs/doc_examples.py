#!/usr/bin/env python3
"""Runs the worked examples of a Markdown document, so the docs cannot drift
from what the programs do.

An example is a set of fenced blocks, each preceded by a marker comment:

    <!-- example NAME: file FILE -->   before the example's first run: the
                                       file is written; after it: the file's
                                       expected content
    <!-- example NAME: run -->         a shell script run with bash in the
                                       example's own folder, the programs'
                                       folder first on PATH; it must exit 0
                                       and write nothing to standard error
    <!-- example NAME: stdout -->      the expected standard output of the
                                       run just before
    <!-- example NAME: transcript -->  a terminal session run in the
                                       document's own folder: each "$ " line
                                       is a command (run in one bash, so
                                       exports carry on), the lines up to the
                                       next one its expected output

Usage: doc_examples.py DOCUMENT BIN_DIR...
"""
import os
import re
import subprocess
import sys
import tempfile

MARKER = re.compile(r"<!-- example ([\w-]+): (file (\S+)|run|stdout|transcript) -->\n```[^\n]*\n(.*?)^```",
                    re.M | re.S)
SEPARATOR = "--- drovane doc example: next command ---"


def steps_of(document):
    examples = {}
    for match in MARKER.finditer(document):
        name, step, path, body = match.group(1), match.group(2), match.group(3), match.group(4)
        kind = "file" if path else step
        line = document.count("\n", 0, match.start()) + 1
        examples.setdefault(name, []).append((kind, path, body, line))
    return examples


def run_transcript(where, body, folder, environment):
    commands, outputs = [], []
    for line in body.splitlines(keepends=True):
        if commands and commands[-1].endswith("\\\n") and not outputs[-1]:
            commands[-1] += line  # a command continued on the next line
        elif line.startswith("$ "):
            commands.append(line[2:])
            outputs.append("")
        elif outputs:
            outputs[-1] += line
    script = "".join(f"echo '{SEPARATOR}'\n{command}" for command in commands)
    result = subprocess.run(["bash", "-c", script], cwd=folder, env=environment,
                            capture_output=True, text=True, timeout=60)
    got = result.stdout.split(SEPARATOR + "\n")[1:]
    failures = []
    if result.stderr:
        failures.append(f"{where}: stderr:\n{result.stderr}")
    for command, expected, actual in zip(commands, outputs, got + [""] * len(commands)):
        if expected != actual:
            failures.append(f"{where}: $ {command}--- expected\n{expected}--- got\n{actual}")
    return failures


def run_example(name, steps, environment, document_folder):
    failures = []
    with tempfile.TemporaryDirectory(prefix="drovane-doc-") as folder:
        ran = False
        last = None
        for kind, path, body, line in steps:
            where = f"example {name}, line {line}"
            if kind == "file" and not ran:
                with open(os.path.join(folder, path), "w", encoding="utf-8") as out:
                    out.write(body)
            elif kind == "file":
                try:
                    with open(os.path.join(folder, path), encoding="utf-8") as got:
                        content = got.read()
                except OSError as error:
                    content = f"<{error}>"
                if content != body:
                    failures.append(f"{where}: {path} differs\n--- expected\n{body}--- got\n{content}")
            elif kind == "transcript":
                ran = True
                failures += run_transcript(where, body, document_folder, environment)
            elif kind == "run":
                ran = True
                last = subprocess.run(["bash", "-o", "pipefail", "-c", body], cwd=folder,
                                      env=environment, capture_output=True, text=True, timeout=60)
                if last.returncode != 0 or last.stderr:
                    failures.append(f"{where}: exit {last.returncode}, stderr:\n{last.stderr}")
            elif kind == "stdout":
                if last is None:
                    failures.append(f"{where}: stdout without a run before it")
                elif last.stdout != body:
                    failures.append(f"{where}: stdout differs\n--- expected\n{body}--- got\n{last.stdout}")
        if not ran:
            failures.append(f"example {name}: nothing is run")
    return failures


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as document:
        examples = steps_of(document.read())
    if not examples:
        print(f"{sys.argv[1]}: no examples", file=sys.stderr)
        return 1
    environment = dict(os.environ)
    for variable in ("DROVANE_SIM_SCENE", "DROVANE_SIM_RECORD", "DROVANE_SIM_TRACE"):
        environment.pop(variable, None)
    environment["PATH"] = os.pathsep.join([os.path.abspath(d) for d in sys.argv[2:]] + [environment.get("PATH", "")])
    failures = []
    for name, steps in examples.items():
        failures += run_example(name, steps, environment,
                                os.path.dirname(os.path.abspath(sys.argv[1])))
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(examples)} examples, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
