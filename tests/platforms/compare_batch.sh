#!/usr/bin/env bash
# The batch command of another processor or build (under qemu, under node,
# or computing in SoftExtended) against the x86-64 one on the same generated
# cases: the same report, the same --csv output, the same messages on
# standard error and the same exit status. Each pair of runs is compared as
# it streams, so that nothing of the output is kept.
# Usage: compare_batch.sh COUNT REFERENCE_COMMAND COMMAND [ARGUMENT...]
#   (COMMAND and its ARGUMENTs run the other build, e.g. node build-web/...js)
set -euo pipefail
count=$1 reference=$2
shift 2
other=("$@")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-comparison.XXXXXX")
trap 'rm -rf "$work"' EXIT

bash "$here/../windows/generate_cases.sh" "$count" > "$work/cases.csv"

failed=0
compare() { # NAME OPTION...
  local name=$1
  shift
  local same=yes
  rm -f "$work/reference.status" "$work/other.status"
  if ! cmp <("$reference" "$@" "$work/cases.csv" 2>"$work/reference.err"; echo $? >"$work/reference.status") \
      <("${other[@]}" "$@" "$work/cases.csv" 2>"$work/other.err"; echo $? >"$work/other.status") \
      >"$work/cmp.txt" 2>&1; then
    echo "$name: the output differs: $(cat "$work/cmp.txt")"
    same=no
  fi
  # Both programs end once cmp has stopped reading; their statuses follow.
  for _ in $(seq 3000); do
    [ -s "$work/reference.status" ] && [ -s "$work/other.status" ] && break
    sleep 0.1
  done
  local reference_status other_status
  reference_status=$(cat "$work/reference.status") other_status=$(cat "$work/other.status")
  if [ "$reference_status" != "$other_status" ]; then
    echo "$name: exit status $reference_status on x86-64, $other_status here"
    same=no
  fi
  if ! cmp -s "$work/reference.err" "$work/other.err"; then
    echo "$name: standard error differs:"
    diff "$work/reference.err" "$work/other.err" | head -10 || true
    same=no
  fi
  if [ $same = yes ]; then
    echo "$name: the same bytes ($(wc -l <"$work/reference.err") messages, exit status $reference_status)"
  else
    failed=1
  fi
}

echo "$count generated cases, $(grep -c . "$work/cases.csv") lines"
compare report --quiet
compare csv --csv --quiet
exit $failed
