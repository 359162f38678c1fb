#!/usr/bin/env bash
# Sets up, builds and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
if [ -x build/src/korvessa ]; then
  exec build/src/korvessa
else
  exec build/src/batch/korvessa-batch examples/cases.csv
fi
