#!/usr/bin/env bash
# Sets up, builds and starts the desktop program (from build/, or the folder
# named by BUILD_DIR, as build.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
build_dir=${BUILD_DIR:-build}
if [ -x "$build_dir/src/desktop-qt/app/korvessa" ]; then
  exec "$build_dir/src/desktop-qt/app/korvessa"
else
  exec "$build_dir/src/batch/korvessa-batch" examples/cases.csv
fi
