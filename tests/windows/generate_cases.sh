#!/usr/bin/env bash
# Writes COUNT generated cases as CSV to standard output, the same for the
# same SEED: whole and decimal scores across and beyond the ranges, every
# criterion and basis, ids and notes, and some rows the checks reject
# (scores out of range, letters, blanks, extra fields).
# Usage: generate_cases.sh COUNT [SEED]
set -euo pipefail
count=${1:?usage: generate_cases.sh COUNT [SEED]}
seed=${2:-17}
awk -v count="$count" -v seed="$seed" '
function whole(low, high) { return low + int(rand() * (high - low + 1)) }
# A score for a field whose valid range is low to high.
function score(low, high,   kind) {
    kind = rand()
    if (kind < 0.55)
        return whole(low, high)
    if (kind < 0.95)
        return sprintf("%.*f", whole(1, 3), low + rand() * (high - low))
    if (kind < 0.96)
        return whole(20, low - 1)         # too low
    if (kind < 0.97)
        return whole(high + 1, 199)       # too high
    if (kind < 0.98)
        return whole(low, high) "a"       # not a number
    if (kind < 0.985)
        return ""                         # empty
    return " " whole(low, high) " "       # blanks around it
}
BEGIN {
    srand(seed)
    print "id,vc,pr,wm,ps,criterion,basis,notes"
    for (i = 1; i <= count; ++i) {
        notes = ""
        if (rand() < 0.1)
            notes = "\"case " i ", seen " whole(1, 28) ".\""
        row = "P-" i "," score(45, 155) "," score(45, 155) "," score(50, 150) "," \
              score(50, 150) "," \
              whole(0, 6) "," whole(0, 1) "," notes
        if (rand() < 0.002)
            row = row ",extra"            # more fields than the header
        print row
    }
}'
