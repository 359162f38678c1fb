#!/usr/bin/env bash
# Builds the Windows installer, korvessa-<version>-setup.exe, with NSIS from
# the Windows build (scripts/build-windows.sh, into build-windows/ unless
# BUILD_DIR says otherwise), and prints its path. Installs NSIS when it is
# missing.
#
# Usage: bash scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${BUILD_DIR:-build-windows}")

bash scripts/setup-debian.sh nsis >&2

# The programs, built when they are not there yet.
gui=$build_dir/src/desktop-win32/app/korvessa.exe
batch=$build_dir/src/batch/korvessa-batch.exe
icon=$build_dir/src/desktop-win32/app/icon/korvessa.ico
if [ ! -f "$gui" ] || [ ! -f "$batch" ] || [ ! -f "$icon" ]; then
  BUILD_DIR=$build_dir bash scripts/build-windows.sh >&2
fi

version=$(sed -n 's/^project(Korvessa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }

# NSIS takes both programs from one folder; they go in stripped. The
# installer keeps each file's time: SOURCE_DATE_EPOCH, where it is set.
stage=$build_dir/installer
rm -rf "$stage"
mkdir -p "$stage/bin"
strip=$(command -v x86_64-w64-mingw32-strip || echo true)
for program in "$gui" "$batch"; do
  cp "$program" "$stage/bin/"
  "$strip" "$stage/bin/$(basename "$program")"
done
cp LICENSE CHANGELOG.md "$stage/"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  find "$stage" -exec touch --date="@$SOURCE_DATE_EPOCH" {} +
fi
# The version and the commit, as the build's identity header holds them.
identity=$build_dir/src/core/common/generated/core/common/ProgramIdentity.h
commit=$(sed -n 's/.*ApplicationCommit = "\(.*\)";/\1/p' "$identity")
product_version=$version${commit:+ (commit $commit)}
out=$build_dir/korvessa-$version-setup.exe
makensis -V2 -NOCD \
  "-DVERSION=$version" "-DPRODUCT_VERSION=$product_version" "-DBIN_DIR=$stage/bin" "-DICON=$icon" \
  "-DLICENSE=$stage/LICENSE" "-DCHANGELOG=$stage/CHANGELOG.md" "-DOUTFILE=$out" dist/windows/korvessa.nsi >&2
echo "$out"
