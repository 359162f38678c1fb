#!/usr/bin/env bash
# The batch command's CPU time under Wine against the Linux build's: each
# pair (a Linux korvessa-batch, then a korvessa-batch.exe) scores the same
# fresh decimal cohort (bench/batch/generate_cohort.sh), the report and
# --csv, one job, both pinned to the same core, in interleaved rounds. Prints
# every run's user+sys seconds, then per pair and output the medians and the
# ratio of the medians (Windows over Linux) and the median of each round's
# own ratio. Wine's server is kept running through the rounds (its start is
# no part of a run; its own CPU time is not counted) in a prefix of its own.
#
#   bash bench/batch_wine.sh [--rounds N] [--cases N] [--cpu C] [LINUX WINDOWS]...
#
# The pair defaults to build/src/batch/korvessa-batch and
# build-windows/src/batch/korvessa-batch.exe; name more pairs (an earlier
# build, say) to measure them in the same rounds.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=7
cases=200000
cpu=2
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    *) builds+=("$1"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=(build/src/batch/korvessa-batch build-windows/src/batch/korvessa-batch.exe)
[ $((${#builds[@]} % 2)) = 0 ] || { echo "batch_wine.sh: builds come in pairs, Linux then Windows" >&2; exit 2; }
loader=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver
for tool in taskset $loader $server /usr/bin/time; do
  command -v $tool >/dev/null || { echo "batch_wine.sh: needs $tool" >&2; exit 2; }
done

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
cleanup() {
  "$server" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
"$loader" wineboot --init >/dev/null 2>&1
"$server" -w
"$server" -p
bash bench/batch/generate_cohort.sh decimal "$cases" 101 > "$work/cases.csv"

run() { # index build mode
  local index=$1 build=$2 mode=$3 args=() command=("$2")
  [ "$mode" = report ] || args=(--csv)
  case $build in *.exe) command=("$loader" "$build") ;; esac
  if ! /usr/bin/time -f "%U %S" -o "$work/time" taskset -c "$cpu" "${command[@]}" "${args[@]}" \
    --jobs 1 "$work/cases.csv" > "$work/out" 2> "$work/err"; then
    echo "batch_wine.sh: round $round, $mode: $build failed:" >&2
    tail -n 5 "$work/err" >&2
    exit 1
  fi
  read -r user sys < "$work/time"
  echo "$index $mode $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" >> "$work/results"
  echo "round $round  $mode  $build  $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') s"
}

# A first run of each Windows build outside the rounds: Wine's first start
# of a program costs more than later ones.
for ((i = 1; i < ${#builds[@]}; i += 2)); do
  "$loader" "${builds[$i]}" --csv "$work/cases.csv" > /dev/null 2>&1 || true
done
for ((round = 1; round <= rounds; round++)); do
  for mode in report csv; do
    for ((i = 0; i < ${#builds[@]}; i++)); do
      run $i "${builds[$i]}" $mode
    done
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
printf '%-8s %10s %10s %8s %14s   %s\n' output linux_s wine_s ratio "round ratios" pair
for ((i = 0; i < ${#builds[@]}; i += 2)); do
  for mode in report csv; do
    linux=$(awk -v i=$i -v m=$mode '$1 == i && $2 == m { print $3 }' "$work/results" | median)
    wine=$(awk -v i=$((i + 1)) -v m=$mode '$1 == i && $2 == m { print $3 }' "$work/results" | median)
    per_round=$(paste <(awk -v i=$i -v m=$mode '$1 == i && $2 == m { print $3 }' "$work/results") \
      <(awk -v i=$((i + 1)) -v m=$mode '$1 == i && $2 == m { print $3 }' "$work/results") |
      awk '{ print $2 / $1 }' | median)
    printf '%-8s %10.3f %10.3f %8.3f %14.3f   %s %s\n' $mode "$linux" "$wine" \
      "$(awk -v a="$wine" -v b="$linux" 'BEGIN { print a / b }')" "$per_round" \
      "${builds[$i]}" "${builds[$((i + 1))]}"
  done
done
