#!/usr/bin/env bash
# Start-up benchmark: korvessa's time to the first paint of its window and
# its peak memory by then, against a bare Qt window of five widgets, in
# interleaved pairs (15 by default) on Xvfb with the openbox window manager.
# See bench/startup/StartupBench.cpp for what is measured and how.
#
# Usage: bash bench/startup.sh [--runs N] [--warm-up N] [--max-time-ratio R]
#                              [--max-rss-ratio R]
# Uses the build in build/ (or the folder named by BUILD_DIR); run it on an
# otherwise idle machine. Exit status 77 when Xvfb, openbox or xprop are
# missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
startup=$build/bench/startup
for built in "$build/src/korvessa" "$startup/korvessa_startup_bench" \
  "$startup/korvessa_bare_window" "$startup/korvessa_first_paint_shim.so" \
  "$build/src/korvessa-print-support.so"; do
  [ -e "$built" ] || { echo "$built is missing: build first (bash scripts/build.sh)"; exit 1; }
done

# shellcheck source=../tests/support/xdesktop.sh
source "$root/tests/support/xdesktop.sh"
require_tools Xvfb openbox xprop
begin_run korvessa-startup-bench 1800
start_x_desktop "$work"
# A copy of the program with its printing module, so that the saved worksheet
# file it looks for beside itself is not the build folder's.
cp "$build/src/korvessa" "$build/src/korvessa-print-support.so" "$work/"
"$startup/korvessa_startup_bench" "$@" "$startup/korvessa_first_paint_shim.so" \
  "$startup/korvessa_bare_window" "$work/korvessa"
