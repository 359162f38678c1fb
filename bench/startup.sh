#!/usr/bin/env bash
# Start-up benchmark: korvessa's time to the first paint of its window and
# its peak memory by then, against a bare Qt window of five widgets, in
# interleaved rounds (15 by default) on Xvfb with the openbox window manager.
# See bench/startup/StartupBench.cpp for what is measured and how.
#
# Usage: bash bench/startup.sh [--runs N] [--warm-up N] [--max-time-ratio R]
#                              [--max-rss-ratio R] [OTHER_KORVESSA...]
# Measures the build in build/ (or the folder named by BUILD_DIR), and any
# other builds of korvessa named (each with its korvessa-print-support.so
# beside it, if it has one) in the same rounds, and last the bare window at
# the worksheet's size, which each is compared with as well. Run it on an otherwise idle machine. Exit status 77
# when Xvfb, openbox or xprop are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
startup=$build/bench/startup
for built in "$build/src/desktop-qt/app/korvessa" \
  "$build/src/desktop-qt/app/korvessa-print-support.so" \
  "$startup/korvessa_startup_bench" "$startup/korvessa_bare_window" \
  "$startup/korvessa_bare_window_worksheet_size" "$startup/korvessa_first_paint_shim.so"; do
  [ -e "$built" ] || { echo "$built is missing: build first (bash scripts/build.sh)"; exit 1; }
done

options=()
others=()
while [ $# -gt 0 ]; do
  case "$1" in
  --runs | --warm-up | --max-time-ratio | --max-rss-ratio)
    [ $# -ge 2 ] || { echo "$1 needs a value"; exit 2; }
    options+=("$1" "$2")
    shift 2
    ;;
  -*) echo "unknown option $1"; exit 2 ;;
  *)
    [ -x "$1" ] || { echo "$1 is not a program"; exit 2; }
    others+=("$(realpath "$1")")
    shift
    ;;
  esac
done

# shellcheck source=../tests/support/xdesktop.sh
source "$root/tests/support/xdesktop.sh"
require_tools Xvfb openbox xprop
begin_run korvessa-startup-bench 3600
start_x_desktop "$work"
# Copies of the programs with their printing modules, each in a folder of
# its own, so that the saved worksheet file a program looks for beside
# itself is not a build folder's.
programs=()
copy_program() {
  local folder=$work/program${#programs[@]}
  mkdir -p "$folder"
  cp "$1" "$folder/korvessa"
  [ ! -e "$(dirname "$1")/korvessa-print-support.so" ] ||
    cp "$(dirname "$1")/korvessa-print-support.so" "$folder/"
  programs+=("$folder/korvessa")
}
copy_program "$build/src/desktop-qt/app/korvessa"
for other in ${others[@]+"${others[@]}"}; do
  copy_program "$other"
done
# Last, the bare window at the worksheet's size: how much is the window's size.
"$startup/korvessa_startup_bench" ${options[@]+"${options[@]}"} \
  --sized-bare "$startup/korvessa_bare_window_worksheet_size" \
  "$startup/korvessa_first_paint_shim.so" "$startup/korvessa_bare_window" "${programs[@]}"
