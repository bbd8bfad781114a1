#!/usr/bin/env bash
# What drovane's Wayland input costs on a real (headless) sway desktop, next
# to one process per command (one drovane per click, one wtype per key):
#
#   bench/desktop_wayland.sh [BUILD_DIR]     (default: build/release)
#
# It re-runs itself inside tests/wayland/session.sh (a private sway, run as
# an unprivileged user when started by root, torn down afterwards) and
# drives the GTK fixture, whose log says what arrived. The figures are
# reported, never judged. About a minute.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build/release}
bin=$(cd "$build" && pwd)/src/command/drovane
if [[ ! -x $bin ]]; then
  echo "desktop_wayland.sh: no $bin; build the drovane target first" >&2
  exit 2
fi
command -v wtype >/dev/null || { echo "desktop_wayland.sh: wtype is needed" >&2; exit 2; }
exec "$root/tests/wayland/session.sh" -- /usr/bin/python3 "$here/desktop_wayland.py" "$bin" </dev/null
