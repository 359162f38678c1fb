#!/usr/bin/env bash
# The extended type's cost: korvessa-batch with the hardware's long double
# (x86-64), with SoftExtended forced on the same processor, and built for
# WebAssembly under node, on the same generated cases, one job, the report
# and --csv, in interleaved rounds. Prints each build's median time per case
# (CPU time, user and system, and wall-clock) and its ratio to the native
# build's, measured in the same run.
#
#   bash bench/extended.sh [--rounds N] [--cases N] [NATIVE SOFTWARE WEB_SCRIPT]
#
# The builds default to build/, build-soft/ (-DKORVESSA_SOFTWARE_EXTENDED=ON)
# and build-web/ (scripts/build-web.sh). Other load on the machine stretches
# the figures: run it on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
cases=200000
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    *) break ;;
  esac
done
native=${1:-build/src/batch/korvessa-batch}
software=${2:-build-soft/src/batch/korvessa-batch}
web=${3:-build-web/src/batch/korvessa-batch.js}
names=(native software web)
commands=("$native" "$software" "node $web")

work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-extended-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
bash tests/windows/generate_cases.sh "$cases" > "$work/cases.csv"

# CPU and wall-clock seconds of one run, standard output discarded.
measure() { # COMMAND... -> "cpu wall"
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  # The times are the file's last line: GNU time writes "Command exited with
  # non-zero status N" above them when the run reports skipped rows.
  tail -n 1 "$work/time" | awk -v s="$start" -v e="$end" '{ printf "%.3f %.3f\n", $1 + $2, e - s }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for kind in report csv; do
  option=()
  [ "$kind" = csv ] && option=(--csv)
  for ((round = 1; round <= rounds; round++)); do
    for i in "${!names[@]}"; do
      # shellcheck disable=SC2086
      measure ${commands[$i]} --jobs 1 --quiet "${option[@]}" "$work/cases.csv" \
        >>"$work/$kind.${names[$i]}"
    done
  done
done

echo "$cases generated cases, one job, median of $rounds interleaved rounds"
printf '%-8s %-9s %14s %14s %10s %10s\n' kind build "CPU us/case" "wall us/case" "CPU ratio" "wall ratio"
for kind in report csv; do
  base_cpu=$(cut -d' ' -f1 "$work/$kind.native" | median)
  base_wall=$(cut -d' ' -f2 "$work/$kind.native" | median)
  for name in "${names[@]}"; do
    cpu=$(cut -d' ' -f1 "$work/$kind.$name" | median)
    wall=$(cut -d' ' -f2 "$work/$kind.$name" | median)
    awk -v k="$kind" -v n="$name" -v c="$cpu" -v w="$wall" -v bc="$base_cpu" -v bw="$base_wall" \
      -v cases="$cases" 'BEGIN { printf "%-8s %-9s %14.2f %14.2f %9.2fx %9.2fx\n", k, n,
        c * 1e6 / cases, w * 1e6 / cases, c / bc, w / bw }'
  done
done
