#!/usr/bin/env bash
# Configures and builds into build/ (or the folder named by BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# KORVESSA_WERROR in the environment (CI sets it) is passed on every configure:
# CMake reads the environment only when a build folder is new, so a reused
# folder would otherwise keep whatever it was first configured with.
werror=()
if [ -n "${KORVESSA_WERROR:-}" ]; then
  werror=("-DKORVESSA_WERROR=$KORVESSA_WERROR")
fi
cmake -S . -B "$build_dir" -G Ninja ${werror[@]+"${werror[@]}"} "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
