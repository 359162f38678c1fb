#!/usr/bin/env bash
# The portable zip: one folder named after the zip holding korvessa.exe,
# korvessa-batch.exe, README.md, CHANGELOG.md, LICENSE and examples/cases.csv
# (files only, no entries of their own for the folders), and nothing else;
# korvessa-batch.exe in it, unpacked, scores the example cases, and
# korvessa.exe is a Windows program (no console) carrying its icon.
# Usage: zip_test.sh ZIP WINE_LOADER (WINEPREFIX and WINEDEBUG in the environment)
set -euo pipefail
zip=$1 loader=$2
folder=$(basename "$zip" .zip)
expected=$(printf '%s\n' "$folder/CHANGELOG.md" "$folder/LICENSE" "$folder/README.md" \
  "$folder/examples/cases.csv" "$folder/korvessa-batch.exe" "$folder/korvessa.exe")
listed=$(unzip -Z1 "$zip" | sort)
if [ "$listed" != "$expected" ]; then
  printf 'The zip holds:\n%s\nrather than:\n%s\n' "$listed" "$expected"
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
cd "$work/$folder"
if ! "$loader" korvessa-batch.exe 'examples\cases.csv' >"$work/report.txt" 2>"$work/err.txt"; then
  echo "korvessa-batch.exe from the zip failed:"
  cat "$work/err.txt"
  exit 1
fi
reports=$(grep -c $'^Korvessa.EXE: Analysis of WISC-IV Index Scores\r$' "$work/report.txt" || true)
if [ "$reports" != 3 ]; then
  echo "korvessa-batch.exe from the zip wrote $reports reports of the 3 example cases"
  exit 1
fi
# The PE header's subsystem field (at the header's offset + 92): 2, the
# Windows GUI, which opens no console window.
pe=$(od -An -tu4 -j60 -N4 korvessa.exe | tr -d ' ')
subsystem=$(od -An -tu2 -j$((pe + 92)) -N2 korvessa.exe | tr -d ' ')
if [ "$subsystem" != 2 ]; then
  echo "korvessa.exe from the zip is not a Windows GUI program (subsystem $subsystem)"
  exit 1
fi
echo "The zip holds both programs, README.md, CHANGELOG.md, LICENSE and the example cases; korvessa-batch.exe runs"
