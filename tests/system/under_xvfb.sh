#!/usr/bin/env bash
# Runs a GUI test program on a real X server instead of offscreen: Xvfb (it
# picks a free display) with the openbox window manager, Qt's xcb platform.
# What depends on the platform (fonts and their hinting, window sizes, focus
# given by a window manager) is then measured as a user's desktop has it.
# Stops every process it started.
#
# Usage: under_xvfb.sh PROGRAM [ARGUMENTS...]
# Exit status: the program's, or 77 (skipped) when Xvfb, openbox or xprop
# are missing.
set -euo pipefail

program=${1:?usage: under_xvfb.sh PROGRAM [ARGUMENTS...]}
shift
readonly skip=77

for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || {
    echo "SKIPPED: $tool is missing (packages xvfb, openbox, x11-utils)"
    exit "$skip"
  }
done

readonly deadline=150
# shellcheck source=../support/watchdog.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/watchdog.sh"

work=$(mktemp -d /tmp/korvessa-xvfb.XXXXXX)
pids=()
cleanup() {
  local i
  stop_watchdog
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
start_watchdog "$deadline"

mkdir -p "$work"/{home,runtime}
chmod 700 "$work/runtime"

Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { cat "$work/openbox.log"; echo "FAIL: openbox did not start"; exit 1; }

export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
status=0
"$program" "$@" || status=$?
exit "$status"
