#!/usr/bin/env bash
# Builds the release of one commit twice, in two folders, the second
# starting at least a minute after the first (another time to stamp on
# anything that takes the clock), and compares every artifact byte for byte. An artifact
# that differs is shown by diffoscope (Debian's) in WORK/diffoscope/, and
# the run fails.
#
#   bash bench/release-reproducible.sh [COMMIT]     (default: HEAD)
#
# WORK (default build-reproducible/) holds both runs' folders; the first
# run's artifacts stay in WORK/first/dist.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
work=$(realpath -m "${WORK:-build-reproducible}")
rm -rf "$work"
mkdir -p "$work"

started=$SECONDS
for run in first second; do
  [ "$run" = second ] && [ $((SECONDS - started)) -lt 61 ] && sleep $((61 - (SECONDS - started)))
  echo "== The $run build, in $work/$run ($(date -u +%T))"
  RELEASE_WORK=$work/$run/build RELEASE_DIR=$work/$run/dist bash scripts/release.sh "$commit" >"$work/$run.log" 2>&1 ||
    { tail -n 40 "$work/$run.log"; echo "FAIL: the $run build"; exit 1; }
done

echo "== The artifacts compared"
differing=()
for artifact in "$work"/first/dist/*; do
  name=$(basename "$artifact")
  if cmp -s "$artifact" "$work/second/dist/$name"; then
    echo "same:    $name"
  else
    echo "differs: $name"
    differing+=("$name")
  fi
done
for artifact in "$work"/second/dist/*; do
  [ -e "$work/first/dist/$(basename "$artifact")" ] || { echo "only in the second: $(basename "$artifact")"; differing+=("$(basename "$artifact")"); }
done
[ ${#differing[@]} -eq 0 ] && { echo "PASS: every artifact is the same bytes in both builds"; exit 0; }

command -v diffoscope >/dev/null || bash scripts/setup-debian.sh diffoscope
mkdir -p "$work/diffoscope"
for name in "${differing[@]}"; do
  [ -e "$work/first/dist/$name" ] && [ -e "$work/second/dist/$name" ] || continue
  diffoscope --text "$work/diffoscope/$name.txt" "$work/first/dist/$name" "$work/second/dist/$name" >/dev/null || true
  echo "-- $name: $work/diffoscope/$name.txt"
  head -n 40 "$work/diffoscope/$name.txt"
done
echo "FAIL: ${#differing[@]} artifacts differ between the builds"
exit 1
