#!/usr/bin/env bash
# korvessa-batch.exe in a console window: a run longer than a second draws its
# progress line there and ends with the summary. Wine gives the program a
# console when it runs in a terminal (script(1)'s), and shows the console in
# that terminal, where this test reads it.
# Usage: progress_in_console_test.sh COMMAND WINE_LOADER
# (WINEPREFIX and WINEDEBUG in the environment.)
set -euo pipefail
command=$1 loader=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-progress.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Decimal scores that seldom repeat, so that remembered results do not make
# the run shorter than the second it takes for the progress line to appear.
awk 'BEGIN { print "vc,pr,wm,ps"; for (i = 0; i < 600000; ++i)
  printf "%.1f,%.1f,%.1f,%.1f\n", 45 + (i * 37 % 1101) / 10, 45 + (i * 91 % 1101) / 10,
    50 + (i * 53 % 1001) / 10, 50 + (i * 17 % 1001) / 10 }' >"$work/cases.csv"
cd "$work"
# Through cmd, which owns the console and outlives the program: Wine shows
# the console's last lines in the terminal only while the console is there.
windows_command="Z:${command//\//\\}"
script --quiet --return --command "$(printf '%q ' "$loader" cmd.exe /c \
  "$windows_command --jobs 1 -o results.txt cases.csv & echo done")" \
  typescript </dev/null >/dev/null
# The terminal's text: the cursor moving forward as a blank, other escape
# sequences left out, carriage returns as line ends.
seen=$(sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r/\n/g' typescript)
failed=0
if ! grep -q '^korvessa-batch: [0-9]* rows, [0-9]*% read, [0-9]* rows/s' <<<"$seen"; then
  echo "no progress line in the console"
  failed=1
fi
if ! grep -q '^korvessa-batch: 600000 cases scored, 0 rows skipped' <<<"$seen"; then
  echo "no summary in the console"
  failed=1
fi
if [ $failed = 1 ]; then
  echo "The console showed:"
  tail -c 2000 <<<"$seen"
  exit 1
fi
echo "The console showed the progress line and the summary"
