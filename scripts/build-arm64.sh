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
bash scripts/cross-build.sh cmake/aarch64-linux-gnu.cmake build-arm64 "$@"
