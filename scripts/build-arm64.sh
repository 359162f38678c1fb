#!/usr/bin/env bash
# Installs what cross-building for 64-bit ARM Linux needs (Debian's
# g++-aarch64-linux-gnu, qemu-user to run the result, GoogleTest's sources)
# and builds the core, korvessa-batch and their tests into build-arm64/ (or
# the folder named by BUILD_DIR). Arguments go to CMake.
#
# Then: (cd build-arm64 && ctest -j2) runs the tests under qemu-aarch64. Long
# double is IEEE quad there: the core computes in SoftExtended, and the
# results are those of x86-64 to the last bit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh cmake ninja-build g++-aarch64-linux-gnu qemu-user googletest
build_dir=${BUILD_DIR:-build-arm64}
werror=()
if [ -n "${KORVESSA_WERROR:-}" ]; then
  werror=("-DKORVESSA_WERROR=$KORVESSA_WERROR")
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DKORVESSA_BUILD_GUI=OFF -DKORVESSA_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  ${werror[@]+"${werror[@]}"} "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
