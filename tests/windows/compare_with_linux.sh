#!/usr/bin/env bash
# korvessa-batch on Linux and korvessa-batch.exe under Wine on the same
# generated cases must write the same bytes: the reports, the --csv output,
# and standard error apart from its line ends (CR LF on Windows, every line),
# with the same exit status. Each pair of runs is compared as it streams, so
# that nothing of the output is kept.
# Usage: compare_with_linux.sh LINUX_COMMAND WINDOWS_COMMAND WINE_LOADER [COUNT]
# (WINEPREFIX and WINEDEBUG in the environment.)
set -euo pipefail
linux=$1 windows=$2 loader=$3 count=${4:-200000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-comparison.XXXXXX")
trap 'rm -rf "$work"' EXIT

bash "$here/generate_cases.sh" "$count" > "$work/cases.csv"
# The same file by its Windows name (Wine's drive Z: is the root).
windows_cases="Z:${work//\//\\}\\cases.csv"

failed=0
compare() { # NAME OPTION...
  local name=$1
  shift
  local same=yes
  rm -f "$work/linux.status" "$work/windows.status"
  if ! cmp <("$linux" "$@" "$work/cases.csv" 2>"$work/linux.err"; echo $? >"$work/linux.status") \
      <("$loader" "$windows" "$@" "$windows_cases" 2>"$work/windows.err"; echo $? >"$work/windows.status") \
      >"$work/cmp.txt" 2>&1; then
    echo "$name: the output differs: $(cat "$work/cmp.txt")"
    same=no
  fi
  # Both programs end once cmp has stopped reading; their statuses follow.
  for _ in $(seq 600); do
    [ -s "$work/linux.status" ] && [ -s "$work/windows.status" ] && break
    sleep 0.1
  done
  local linux_status windows_status
  linux_status=$(cat "$work/linux.status") windows_status=$(cat "$work/windows.status")
  if [ "$linux_status" != "$windows_status" ]; then
    echo "$name: exit status $linux_status on Linux, $windows_status on Windows"
    same=no
  fi
  if ! tr -d '\r' <"$work/windows.err" | cmp -s - "$work/linux.err"; then
    echo "$name: standard error differs:"
    diff <(tr -d '\r' <"$work/windows.err") "$work/linux.err" | head -10 || true
    same=no
  fi
  local bare_line_ends
  bare_line_ends=$(grep -c -v $'\r$' "$work/windows.err" || true)
  if [ "$bare_line_ends" != 0 ]; then
    echo "$name: $bare_line_ends lines of standard error on Windows do not end in CR LF"
    same=no
  fi
  if [ $same = yes ]; then
    echo "$name: the same bytes ($(wc -l <"$work/linux.err") messages, exit status $linux_status)"
  else
    failed=1
  fi
}

echo "$count generated cases, $(grep -c . "$work/cases.csv") lines"
compare "reports"
compare "--csv" --csv
exit $failed
