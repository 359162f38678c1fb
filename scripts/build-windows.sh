#!/usr/bin/env bash
# Installs what cross-building for 64-bit Windows needs (MinGW-w64 with posix
# threads, Wine and its fonts to run the tests, GoogleTest's sources, zip,
# rsvg-convert and ImageMagick for the icon, NSIS for the installer) and
# builds the core, korvessa.exe (the desktop program on the Windows API),
# korvessa-batch.exe and their tests into build-windows/ (or the folder named
# by BUILD_DIR). Arguments go to CMake.
#
# Then: (cd build-windows && ctest -j2) runs the tests under Wine, and
# cmake --build build-windows --target windows_zip makes the portable zip.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine64 fonts-wine googletest \
  zip librsvg2-bin imagemagick nsis
bash scripts/cross-build.sh cmake/mingw-w64-x86_64.cmake build-windows "$@"
