#!/usr/bin/env bash
# Installs what is missing, builds drovane, and runs a short session against
# a simulated desktop (examples/demo-scene.json): the commands sent, the
# replies, what the simulated desktop saw, and the one-shot reports. Needs no
# display, so it works where scripts/demo.sh's headless desktop cannot start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/demo -G Ninja -DDROVANE_TESTS=OFF -DDROVANE_BENCH=OFF >/dev/null
cmake --build build/demo --target drovane drovane-sim >/dev/null

bin=build/demo/src/command
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DROVANE_SIM_SCENE=examples/demo-scene.json
export DROVANE_SIM_RECORD=$work/record.jsonl

echo "== commands sent to drovane (over the simulated desktop)"
cat examples/demo-session.jsonl
echo
echo "== replies (one per well-formed accessibility command)"
"$bin/drovane-sim" < examples/demo-session.jsonl
echo
echo "== what the desktop saw"
cat "$DROVANE_SIM_RECORD"
echo
echo "== drovane-sim windows"
"$bin/drovane-sim" windows
echo "== drovane-sim axtree 812"
"$bin/drovane-sim" axtree 812
echo "== drovane-sim axprobe 812 160 152"
"$bin/drovane-sim" axprobe 812 160 152
echo "== drovane trusted (the Linux tool itself, over an empty desktop)"
"$bin/drovane" trusted || true
