#!/usr/bin/env bash
# Archives one folder the same way every time: entries sorted by name, no
# owners, no extra time fields, and, where SOURCE_DATE_EPOCH is set, every
# file dated then (in UTC), so that two builds of one commit give the same
# bytes. The archive holds FOLDER (relative to PARENT) and what is in it.
#
#   bash scripts/archive.sh zip|tar.gz ARCHIVE PARENT FOLDER
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: archive.sh zip|tar.gz ARCHIVE PARENT FOLDER" >&2; exit 2; }
kind=$1 archive=$(realpath -m "$2") parent=$3 folder=$4
[ -d "$parent/$folder" ] || { echo "archive.sh: no folder $parent/$folder" >&2; exit 1; }
export TZ=UTC LC_ALL=C
cd "$parent"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  find "$folder" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
fi
rm -f "$archive"
case "$kind" in
zip)
  # -X: no owners or extra times; -D: no entries of their own for folders.
  find "$folder" -type f | sort | zip -q -X -D -@ "$archive"
  ;;
tar.gz)
  tar --create --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
    ${SOURCE_DATE_EPOCH:+"--mtime=@$SOURCE_DATE_EPOCH"} "$folder" | gzip -9 -n >"$archive"
  ;;
*)
  echo "archive.sh: zip or tar.gz, not '$kind'" >&2
  exit 2
  ;;
esac
