#!/usr/bin/env bash
# Builds the Windows installer, korvessa-<version>-setup.exe, with NSIS from
# the Windows build (scripts/build-windows.sh, into build-windows/ unless
# BUILD_DIR says otherwise), and prints its path. Installs nsis with apt
# when makensis is missing.
#
# Usage: bash scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${BUILD_DIR:-build-windows}")

if ! command -v makensis >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends nsis >/dev/null ||
    { apt-get update -q && apt-get install -y -q --no-install-recommends nsis >/dev/null; }
fi

# The programs, built when they are not there yet.
find_built() { find "$build_dir" -name "$1" -type f -not -path '*/wineprefix*' 2>/dev/null | head -n 1; }
gui=$(find_built korvessa.exe)
batch=$(find_built korvessa-batch.exe)
if [ -z "$gui" ] || [ -z "$batch" ]; then
  [ -f scripts/build-windows.sh ] || { echo "korvessa.exe or korvessa-batch.exe missing in $build_dir" >&2; exit 1; }
  BUILD_DIR=$build_dir bash scripts/build-windows.sh
  gui=$(find_built korvessa.exe)
  batch=$(find_built korvessa-batch.exe)
fi
icon=$(find_built korvessa.ico)
[ -n "$gui" ] && [ -n "$batch" ] && [ -n "$icon" ] ||
  { echo "the Windows build in $build_dir lacks a program or the icon" >&2; exit 1; }

version=$(sed -n 's/^project(Korvessa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }

# NSIS takes both programs from one folder; they go in stripped.
stage=$build_dir/installer
rm -rf "$stage"
mkdir -p "$stage/bin"
strip=$(command -v x86_64-w64-mingw32-strip || echo true)
for program in "$gui" "$batch"; do
  cp "$program" "$stage/bin/"
  "$strip" "$stage/bin/$(basename "$program")"
done
out=$build_dir/korvessa-$version-setup.exe
makensis -V2 -NOCD \
  "-DVERSION=$version" "-DBIN_DIR=$stage/bin" "-DICON=$icon" "-DLICENSE=$PWD/LICENSE" \
  "-DOUTFILE=$out" dist/windows/korvessa.nsi >&2
echo "$out"
