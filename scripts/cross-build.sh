#!/usr/bin/env bash
# Configures and builds for another platform with a CMake toolchain file:
# the core, korvessa-batch and their tests, without the desktop program of
# Qt or the benchmarks, into BUILD_DIR (default DEFAULT_DIR). What
# scripts/build-windows.sh and scripts/build-arm64.sh share, once they have
# installed their compilers. Arguments after DEFAULT_DIR go to CMake.
#
#   bash scripts/cross-build.sh TOOLCHAIN_FILE DEFAULT_DIR [CMAKE_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."
toolchain=$1 build_dir=${BUILD_DIR:-$2}
shift 2
# KORVESSA_WERROR in the environment (CI sets it) is passed on every configure,
# as scripts/build.sh passes it.
werror=()
if [ -n "${KORVESSA_WERROR:-}" ]; then
  werror=("-DKORVESSA_WERROR=$KORVESSA_WERROR")
fi
# Optimised as the Linux build is (-O2), without debugging information, which
# halves the time the build takes; -DCMAKE_BUILD_TYPE=RelWithDebInfo adds it.
cmake -S . -B "$build_dir" -G Ninja "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
  -DKORVESSA_BUILD_GUI=OFF -DKORVESSA_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  ${werror[@]+"${werror[@]}"} "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
