#!/usr/bin/env bash
# The R and Python packages against korvessa-batch on the same 10^6 rows
# (tests/windows/generate_cases.sh, as the packages' tests compare them):
# the CPU time (user + system) of korvessa_score in R and korvessa.score in
# Python against that of korvessa-batch --csv --jobs 1 (reading and writing
# its files included), pinned to one core; the memory each call takes
# beyond what it had (R: the largest of gc()'s "max used" less what was in
# use before; Python: the peak RSS during the call less the RSS before it) beside the size of its result;
# and Python's rate with 4 threads against one thread's (the same rows,
# each thread a quarter, unpinned). Medians of ROUNDS rounds.
#
#   bash bench/bindings.sh [ROWS] [ROUNDS]     (10^6 rows, 3 rounds)
#
# Builds the packages with scripts/build-r.sh and scripts/build-python.sh
# into build-bench-bindings/ and installs them there; the batch command is
# build/src/batch/korvessa-batch.
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1000000}
rounds=${2:-3}
batch=$PWD/build/src/batch/korvessa-batch
work=$(realpath -m build-bench-bindings)
mkdir -p "$work"
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')

BUILD_DIR=$work bash scripts/build-r.sh >/dev/null
BUILD_DIR=$work bash scripts/build-python.sh >/dev/null
version=$(sed -n 's/^Version: //p' "$work/r-package/korvessa/DESCRIPTION")
rm -rf "$work/library" "$work/venv"
mkdir -p "$work/library"
MAKEFLAGS="-j$(nproc)" R CMD INSTALL --library="$work/library" "$work/korvessa_$version.tar.gz" \
  >"$work/install.log" 2>&1
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install -q --no-index "$work"/dist/korvessa-"$version"-*.whl

bash tests/windows/generate_cases.sh "$rows" | grep -v ',extra$' | sed 's/^[^,]*,//' >"$work/cases.csv"
echo "$(($(wc -l <"$work/cases.csv") - 1)) rows; one core (CPU $cpu) for the CPU times"

# Python's reading of the cases (the first argument): scores (vc, pr, wm
# and ps, NaN where a cell holds no number), criterion (its percents) and
# basis (its names), as the R code below reads them.
read_cases=$(
  cat <<'PYCODE'
import csv, sys
import numpy as np

with open(sys.argv[1], newline="") as source:
    rows = list(csv.DictReader(source))
def number(cell):
    try:
        return float(cell)
    except ValueError:
        return np.nan
scores = [np.array([number(row[name]) for row in rows]) for name in ("vc", "pr", "wm", "ps")]
percents = np.array([25, 15.87, 15, 10, 5, 2, 1])
criterion = percents[np.array([int(row["criterion"]) for row in rows])]
basis = [("pairwise", "deviation")[int(row["basis"])] for row in rows]
del rows
PYCODE
)

# The Python code of standard input run after read_cases, on CPUS (taskset's
# list, or "any"), with the cases' file and ARGS as its arguments.
#   python_on_cases CPUS [ARGS...] <CODE
python_on_cases() {
  local cpus=$1 pin=()
  shift
  [ "$cpus" = any ] || pin=(taskset -c "$cpus")
  ${pin[@]+"${pin[@]}"} "$work/venv/bin/python" -c "$read_cases"$'\n'"$(cat)" "$work/cases.csv" "$@"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

batch_cpu=()
for _ in $(seq "$rounds"); do
  batch_cpu+=("$( { /usr/bin/time -f '%U %S' taskset -c "$cpu" "$batch" --csv --jobs 1 --quiet \
    -o /dev/null "$work/cases.csv" 2>&1 >/dev/null || true; } | tail -1 | awk '{ print $1 + $2 }')")
done
batch_median=$(printf '%s\n' "${batch_cpu[@]}" | median)
echo "korvessa-batch --csv --jobs 1: $batch_median s CPU"

R_LIBS=$work/library taskset -c "$cpu" Rscript - "$work/cases.csv" "$rounds" "$batch_median" <<'RCODE'
arguments <- commandArgs(TRUE)
rounds <- as.integer(arguments[2])
batch <- as.numeric(arguments[3])
cells <- read.csv(arguments[1], colClasses = "character", na.strings = character(0))
number <- function(x) suppressWarnings(as.numeric(x))
vc <- number(cells$vc); pr <- number(cells$pr); wm <- number(cells$wm); ps <- number(cells$ps)
criterion <- c(25, 15.87, 15, 10, 5, 2, 1)[as.integer(cells$criterion) + 1]
basis <- c("pairwise", "deviation")[as.integer(cells$basis) + 1]
rm(cells)
library(korvessa)
cpu <- numeric(0)
extra <- numeric(0)
for (round in seq_len(rounds)) {
  invisible(gc())
  before <- gc(reset = TRUE)
  time <- system.time(scored <- korvessa_score(vc, pr, wm, ps, criterion = criterion, basis = basis))
  after <- gc()
  cpu <- c(cpu, time[["user.self"]] + time[["sys.self"]])
  # "max used" less "used" before, in Mb (Ncells and Vcells).
  extra <- c(extra, sum(after[, 6]) - sum(before[, 2]))
  size <- as.numeric(object.size(scored)) / 2^20
  rm(scored)
}
cat(sprintf("R korvessa_score: %.2f s CPU (%.2fx the batch command's); memory %.0f MB for a result of %.0f MB\n",
            median(cpu), median(cpu) / batch, median(extra), size))
RCODE

python_on_cases "$cpu" "$rounds" "$batch_median" <<'PYCODE'
import statistics, time
import korvessa

rounds, batch = int(sys.argv[2]), float(sys.argv[3])

def status_mb(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    raise LookupError(field)

cpu, size, extra = [], 0, 0
for _ in range(rounds):
    # The peak RSS starts again from the RSS now.
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")
    before = status_mb("VmRSS")
    start = time.process_time()
    scored = korvessa.score(*scores, criterion=criterion, basis=basis)
    cpu.append(time.process_time() - start)
    extra = max(extra, status_mb("VmHWM") - before)
    size = scored.memory_usage(deep=True).sum() / 2**20
    del scored
print(f"Python korvessa.score: {statistics.median(cpu):.2f} s CPU "
      f"({statistics.median(cpu) / batch:.2f}x the batch command's); memory {extra:.0f} MB "
      f"for a result of {size:.0f} MB")
PYCODE

python_on_cases any "$rounds" <<'PYCODE'
import statistics, threading, time
import korvessa

rounds = int(sys.argv[2])
count = len(scores[0])

def run(threads):
    """Wall-clock and CPU time of the rows shared out to the threads."""
    parts = np.array_split(np.arange(count), threads)
    workers = [threading.Thread(target=korvessa.score, args=[s[part] for s in scores])
               for part in parts]
    start, start_cpu = time.perf_counter(), time.process_time()
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    return time.perf_counter() - start, time.process_time() - start_cpu

one, four, busy = [], [], []
for _ in range(rounds):
    one.append(run(1)[0])
    wall, cpu = run(4)
    four.append(wall)
    busy.append(cpu / wall)
one, four = statistics.median(one), statistics.median(four)
# How many processors the four threads kept busy at once: near 4 unless
# the machine's other work took some (or the threads waited for each other).
print(f"Python threads: one {count / one:,.0f} rows/s, four {count / four:,.0f} rows/s "
      f"({one / four:.2f}x; the four kept {statistics.median(busy):.2f} processors busy)")
PYCODE
