#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each from
# its seed corpus for SECONDS seconds (default 60); stops at the first
# finding, whose input libFuzzer leaves in build-fuzz/findings/.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# TARGET is one of score_field, saved_worksheet, csv_reader, batch_run,
# batch_files, number_format, soft_extended, exp_quick (all by default). The
# batch targets take inputs of up to 2 MB, so that rows may reach the reader's
# limit of 1 MB, and run without libFuzzer's length control, which would keep
# their inputs short for hours (they run about a hundred inputs a second); their
# seeds include rows of hundreds of KB, rows at the limit and hundreds of
# columns. The others take up to 4 KB. FUZZ_FLAGS adds libFuzzer flags (such
# as -jobs=2 -workers=2). The inputs a run finds interesting stay in
# build-fuzz/corpus/TARGET and seed the next run; copy the good ones into
# fuzz/corpus/TARGET to keep them.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(score_field saved_worksheet csv_reader batch_run batch_files number_format soft_extended exp_quick)

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVESSA_FUZZ=ON -DKORVESSA_BUILD_GUI=OFF -DKORVESSA_BUILD_TESTS=OFF \
  -DKORVESSA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  echo "== $target: ${seconds} s =="
  mkdir -p "$build/corpus/$target" "fuzz/corpus/$target"
  case $target in
    batch_*) length=(-max_len=2097152 -len_control=0) ;;
    *) length=(-max_len=4096) ;;
  esac
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" "${length[@]}" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    ${FUZZ_FLAGS:-} "$build/corpus/$target" "fuzz/corpus/$target"
done
