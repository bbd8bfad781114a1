#!/usr/bin/env bash
# Runs a command in a running tests/wayland/session.sh desktop, as the user
# the session runs as (drovane-desktop when it was started by root), so it
# can use the session's buses and own files in its folder like the session's
# own programs.
#
#   as_user.sh ENV_FILE COMMAND [ARGS...]
#
# ENV_FILE is what session.sh --keep-env-file wrote. The command gets the
# session's environment and the caller's working folder, stdin and stdout;
# the exit status is its own (126/127 when it cannot be run).
set -euo pipefail

if (($# < 2)); then
  echo "usage: as_user.sh ENV_FILE COMMAND [ARGS...]" >&2
  exit 2
fi
# shellcheck source=/dev/null
source "$1"
shift
: "${DROVANE_DESKTOP_UID:?the env file names no session user}"

if ((EUID == DROVANE_DESKTOP_UID)); then
  exec "$@"
elif ((EUID == 0)); then
  gid=$(id -g "$DROVANE_DESKTOP_UID")
  exec setpriv --reuid="$DROVANE_DESKTOP_UID" --regid="$gid" --init-groups -- \
    env USER="$DROVANE_DESKTOP_USER" LOGNAME="$DROVANE_DESKTOP_USER" "$@"
else
  echo "as_user.sh: the session runs as $DROVANE_DESKTOP_USER; only root or that user can join it" >&2
  exit 126
fi
