#!/usr/bin/env bash
# The batch command's arithmetic on fresh cohorts: korvessa-batch on
# generated cases that repeat nothing on purpose (bench/batch/generate_cohort.sh:
# scores in hundredths, in tenths, and whole scores), the report and --csv,
# with one job pinned to one core and two jobs pinned to two. For each build:
# cases per second of wall-clock and of CPU time (medians of interleaved
# rounds), peak memory, instructions per case (valgrind --tool=callgrind, on
# a smaller cohort of the same kind), the two jobs' wall time against one
# job's; with several builds, how many times faster than the first each is
# (one job, medians of wall-clock); then the same build's benchmarks of the
# memo alone and the formatters alone (korvessa_bench, bench_arithmetic.cpp).
# With --million, also the peak memory of 10^6 rows with the default number
# of jobs.
#
#   bash bench/batch_arithmetic.sh [--rounds N] [--cases N] [--callgrind-cases N]
#                                  [--cpus A,B] [--kinds K,...] [--million] [BATCH...]
#
# BATCH defaults to build/src/batch/korvessa-batch; name others (an earlier
# build first, say) to measure them in the same rounds. --kinds picks the
# cohorts (default hundredths,decimal,whole). The machine's other load
# stretches wall-clock figures: the instruction counts do not move with it.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=7
cases=200000
callgrind_cases=20000
cpus=2,3
kinds=(hundredths decimal whole)
million=false
batches=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --callgrind-cases) callgrind_cases=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --kinds) IFS=, read -r -a kinds <<< "$2"; shift 2 ;;
    --million) million=true; shift ;;
    *) batches+=("$1"); shift ;;
  esac
done
[ ${#batches[@]} -gt 0 ] || batches=(build/src/batch/korvessa-batch)
for tool in taskset valgrind; do
  command -v $tool >/dev/null || { echo "batch_arithmetic.sh: needs $tool" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "batch_arithmetic.sh: needs /usr/bin/time (package time)" >&2; exit 2; }
one_cpu=${cpus%%,*}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in "${kinds[@]}"; do
  bash bench/batch/generate_cohort.sh $kind "$cases" 101 > "$work/$kind.csv"
  bash bench/batch/generate_cohort.sh $kind "$callgrind_cases" 202 > "$work/$kind-small.csv"
done

# One run: wall seconds, CPU seconds and peak KB on a line of results.
run() { # batch kind mode jobs
  local batch=$1 kind=$2 mode=$3 jobs=$4 pin=$one_cpu args=()
  [ "$jobs" = 1 ] || pin=$cpus
  [ "$mode" = report ] || args=(--csv)
  # The wall-clock time to the nanosecond (time's own is in hundredths of a
  # second, too coarse for runs of a quarter of a second).
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%U %S %M" -o "$work/time" taskset -c "$pin" "$batch" "${args[@]}" \
    --jobs "$jobs" "$work/$kind.csv" > /dev/null 2> "$work/err" || true
  end=$(date +%s%N)
  read -r user sys peak < "$work/time"
  echo "$batch $kind $mode $jobs $(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) / 1e9 }') \
$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $peak" >> "$work/runs"
}

echo "== $rounds interleaved rounds, $cases fresh cases a cohort, jobs 1 on CPU $one_cpu, jobs 2 on CPUs $cpus =="
for ((round = 1; round <= rounds; ++round)); do
  for kind in "${kinds[@]}"; do
    for mode in report csv; do
      for jobs in 1 2; do
        for batch in "${batches[@]}"; do
          run "$batch" $kind $mode $jobs
        done
      done
    done
  done
  echo "round $round done"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pick() { # batch kind mode jobs column
  awk -v b="$1" -v k="$2" -v m="$3" -v j="$4" -v c="$5" '$1 == b && $2 == k && $3 == m && $4 == j { print $c }' \
    "$work/runs" | median
}

instructions() { # batch kind mode
  local args=()
  [ "$3" = report ] || args=(--csv)
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "${args[@]}" --jobs 1 \
    "$work/$2-small.csv" 2>&1 > /dev/null | awk '/Collected/ { print $NF }'
}

printf '\n%-40s %-10s %-6s %9s %9s %8s %8s %9s %8s %11s\n' build cohort output "cases/s" "cases/CPUs" \
  "wall s" "CPU s" "peak KB" "jobs2/1" "instr/case"
for batch in "${batches[@]}"; do
  for kind in "${kinds[@]}"; do
    for mode in report csv; do
      wall1=$(pick "$batch" $kind $mode 1 5)
      wall2=$(pick "$batch" $kind $mode 2 5)
      cpu1=$(pick "$batch" $kind $mode 1 6)
      peak1=$(pick "$batch" $kind $mode 1 7)
      count=$(instructions "$batch" $kind $mode)
      printf '%-40s %-10s %-6s %9.0f %9.0f %8.3f %8.3f %9.0f %8.3f %11.0f\n' "$batch" $kind $mode \
        "$(awk -v n="$cases" -v w="$wall1" 'BEGIN { print n / w }')" \
        "$(awk -v n="$cases" -v c="$cpu1" 'BEGIN { print n / c }')" "$wall1" "$cpu1" "$peak1" \
        "$(awk -v a="$wall2" -v b="$wall1" 'BEGIN { print a / b }')" \
        "$(awk -v i="$count" -v n="$callgrind_cases" 'BEGIN { print i / n }')"
    done
  done
done

if [ ${#batches[@]} -gt 1 ]; then
  echo
  echo "== One job, times faster than ${batches[0]} (medians of wall-clock) =="
  for batch in "${batches[@]:1}"; do
    for kind in "${kinds[@]}"; do
      for mode in report csv; do
        printf '%-40s %-10s %-6s %6.2fx\n' "$batch" $kind $mode \
          "$(awk -v a="$(pick "${batches[0]}" $kind $mode 1 5)" -v b="$(pick "$batch" $kind $mode 1 5)" \
            'BEGIN { print a / b }')"
      done
    done
  done
fi

if $million; then
  echo
  echo "== 10^6 rows of decimal scores, default jobs ($(nproc) processors): peak memory =="
  bash bench/batch/generate_cohort.sh decimal 1000000 303 > "$work/million.csv"
  for batch in "${batches[@]}"; do
    for mode in report csv; do
      args=()
      [ $mode = report ] || args=(--csv)
      /usr/bin/time -f "%e %M" -o "$work/time" "$batch" "${args[@]}" "$work/million.csv" > /dev/null 2>&1 || true
      read -r wall peak < "$work/time"
      printf '%-44s %-6s %8.2f s %8d KB\n' "$batch" $mode "$wall" "$peak"
    done
  done
fi

bench_binary=build/bench/korvessa_bench
if [ -x "$bench_binary" ]; then
  echo
  echo "== The memo alone and the formatters alone ($bench_binary, pinned to CPUs $cpus) =="
  taskset -c "$cpus" "$bench_binary" --benchmark_filter='Alone' 2>&1 | grep -E '^(BM_|-|Benchmark)'
fi
