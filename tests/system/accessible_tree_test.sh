#!/usr/bin/env bash
# The desktop program's accessible tree read through AT-SPI, the interface
# Linux screen readers read (accessible_tree.py says what it checks): the
# real program on Xvfb with the openbox window manager, on a private D-Bus
# session bus (dbus-run-session) with an accessibility bus of its own
# (at-spi-bus-launcher), read with pyatspi. Runs a copy of the program from
# a temporary folder (its saved worksheet file lies beside the executable).
# Stops every process it started.
#
# Usage: accessible_tree_test.sh PATH/TO/korvessa
# Exit status 77 (skipped) when Xvfb, openbox, xdotool, xprop, dbus-run-session,
# at-spi2-core or pyatspi are missing.
set -euo pipefail

program=${1:?usage: accessible_tree_test.sh KORVESSA}
here=$(dirname "${BASH_SOURCE[0]}")
readonly bus_launcher=/usr/libexec/at-spi-bus-launcher

# shellcheck source=../support/xdesktop.sh
source "$here/../support/xdesktop.sh"
require_tools Xvfb openbox xdotool xprop dbus-run-session
[ -x "$bus_launcher" ] || { echo "SKIPPED: at-spi-bus-launcher is missing (package at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "SKIPPED: pyatspi is missing (package python3-pyatspi)"; exit 77; }

# Once more on a session bus of its own, which ends with the script; no bus
# of the caller's is reached.
if [ -z "${KORVESSA_PRIVATE_SESSION_BUS:-}" ]; then
  unset AT_SPI_BUS_ADDRESS
  KORVESSA_PRIVATE_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

begin_run korvessa-atspi 120
mkdir -p "$work/app"
cp "$program" "$work/app/korvessa"
start_x_desktop "$work"

# The accessibility bus, announced on the session bus; the registry starts
# on it when the first client asks.
"$bus_launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)

status=0
/usr/bin/python3 "$here/accessible_tree.py" "$work/app/korvessa" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/app/korvessa.log"
  command -v import >/dev/null && import -window root "$PWD/accessible-tree-failure.png" 2>/dev/null &&
    echo "screenshot: $PWD/accessible-tree-failure.png"
fi
exit "$status"
