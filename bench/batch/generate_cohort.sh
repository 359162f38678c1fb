#!/usr/bin/env bash
# Writes COUNT fresh cases as CSV to standard output, the same for the same
# SEED: every score drawn uniformly from its range (VC and PR 45 to 155, WM
# and PS 50 to 150), in steps of 0.01 (hundredths), 0.1 (decimal) or 1
# (whole), with every
# criterion and basis; no case is repeated on purpose, so that a memo of
# earlier results gains only what such a cohort really repeats.
# Usage: generate_cohort.sh hundredths|decimal|whole COUNT [SEED]
set -euo pipefail
kind=${1:?usage: generate_cohort.sh hundredths|decimal|whole COUNT [SEED]}
count=${2:?usage: generate_cohort.sh hundredths|decimal|whole COUNT [SEED]}
seed=${3:-29}
case $kind in
  hundredths) steps=100 ;;
  decimal) steps=10 ;;
  whole) steps=1 ;;
  *) echo "generate_cohort.sh: the kind is hundredths, decimal or whole, not $kind" >&2; exit 2 ;;
esac
awk -v count="$count" -v seed="$seed" -v steps="$steps" '
function score(low, high,   n) {
    n = int(rand() * ((high - low) * steps + 1))
    return steps == 1 ? low + n : sprintf(steps == 10 ? "%.1f" : "%.2f", low + n / steps)
}
BEGIN {
    srand(seed)
    print "id,vc,pr,wm,ps,criterion,basis"
    for (i = 1; i <= count; ++i)
        print "C" i "," score(45, 155) "," score(45, 155) "," score(50, 150) "," \
              score(50, 150) "," int(rand() * 7) "," int(rand() * 2)
}'
