#!/usr/bin/env bash
# Writes into DIR what the packages' comparison tests read: COUNT generated
# cases (cases.csv: vc, pr, wm, ps, criterion, basis, notes; no id and no
# rows with extra fields, which a data frame cannot hold) and what
# korvessa-batch gives for them: batch.csv (--csv) and batch.txt (the
# report, "." as decimal separator).
# Usage: prepare_comparison.sh DIR COUNT BATCH_COMMAND
set -euo pipefail
dir=$1
count=$2
batch=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
bash "$here/../windows/generate_cases.sh" "$count" | grep -v ',extra$' | sed 's/^[^,]*,//' \
  >"$dir/cases.csv"
status=0
"$batch" --csv --quiet -o "$dir/batch.csv" "$dir/cases.csv" 2>/dev/null || status=$?
[ "$status" -le 1 ] || { echo "korvessa-batch --csv failed ($status)" >&2; exit 1; }
status=0
"$batch" --quiet --decimal-separator . -o "$dir/batch.txt" "$dir/cases.csv" 2>/dev/null || status=$?
[ "$status" -le 1 ] || { echo "korvessa-batch failed ($status)" >&2; exit 1; }
