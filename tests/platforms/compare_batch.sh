#!/usr/bin/env bash
# The batch command of another processor or build (under qemu, under node,
# or computing in SoftExtended) against the x86-64 one on the same generated
# cases: the same report, the same --csv output, the same messages on
# standard error and the same exit status. Each pair of runs is compared as
# it streams, so that nothing of the output is kept.
# Usage: compare_batch.sh COUNT REFERENCE_COMMAND COMMAND [ARGUMENT...]
#   (COMMAND and its ARGUMENTs run the other build, e.g. node build-web/...js)
set -euo pipefail
count=$1
reference=("$2")
shift 2
other=("$@")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-comparison.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/compare_runs.sh"

bash "$here/../windows/generate_cases.sh" "$count" > "$work/cases.csv"
reference_input=$work/cases.csv other_input=$work/cases.csv
reference_where="on x86-64" other_where=here
other_line_ends=lf status_wait=3000

failed=0
echo "$count generated cases, $(grep -c . "$work/cases.csv") lines"
compare_runs report --quiet
compare_runs csv --csv --quiet
exit $failed
