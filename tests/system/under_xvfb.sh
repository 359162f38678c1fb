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
# shellcheck source=../support/xdesktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xdesktop.sh"
require_tools Xvfb openbox xprop

begin_run korvessa-xvfb 150

start_x_desktop "$work"
# The script ends with the program's status; the EXIT trap keeps it.
"$program" "$@"
