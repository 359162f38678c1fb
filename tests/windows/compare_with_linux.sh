#!/usr/bin/env bash
# korvessa-batch on Linux and korvessa-batch.exe under Wine on the same
# generated cases must write the same bytes: the reports, the --csv output,
# and standard error apart from its line ends (CR LF on Windows, every line),
# with the same exit status. Each pair of runs is compared as it streams, so
# that nothing of the output is kept.
# Usage: compare_with_linux.sh LINUX_COMMAND WINDOWS_COMMAND WINE_LOADER [COUNT]
# (WINEPREFIX and WINEDEBUG in the environment.)
set -euo pipefail
reference=("$1") other=("$3" "$2") count=${4:-200000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-comparison.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/../platforms/compare_runs.sh"

bash "$here/generate_cases.sh" "$count" > "$work/cases.csv"
reference_input=$work/cases.csv
# The same file by its Windows name (Wine's drive Z: is the root).
other_input="Z:${work//\//\\}\\cases.csv"
reference_where="on Linux" other_where="on Windows"
other_line_ends=crlf status_wait=600

failed=0
echo "$count generated cases, $(grep -c . "$work/cases.csv") lines"
compare_runs "reports"
compare_runs "--csv" --csv
exit $failed
