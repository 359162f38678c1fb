#!/usr/bin/env bash
# Builds the R package's source tarball, BUILD_DIR/korvessa_VERSION.tar.gz
# (BUILD_DIR defaults to build): bindings/r/korvessa with the core's layers,
# the binding layer and the headers CMake generates copied into its src/, so
# that the tarball builds anywhere without this repository. Installs the
# Debian packages it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh cmake g++ r-base-dev r-cran-cpp11 r-cran-testthat
build_dir=$(realpath -m "${BUILD_DIR:-build}")
work=$build_dir/r-package
rm -rf "$work"
mkdir -p "$work"
cp -r bindings/r/korvessa "$work/korvessa"
version=$(bash scripts/bindings-sources.sh "$work/korvessa/src" "$work")
sed -i "s/^Version: .*/Version: $version/" "$work/korvessa/DESCRIPTION"
# The commit the sources come from, as the programs name it (where known):
# packageDescription("korvessa")[["Config/korvessa/commit"]].
commit=$(sed -n 's/^inline constexpr const char\* ApplicationCommit = "\(.*\)";$/\1/p' \
  "$work/configure/src/core/common/generated/core/common/ProgramIdentity.h")
if [ -n "$commit" ]; then
  sed -i "/^Version: /a Config/korvessa/commit: $commit" "$work/korvessa/DESCRIPTION"
fi
rm -f "$build_dir/korvessa_$version.tar.gz"
(cd "$build_dir" && R CMD build --no-build-vignettes "$work/korvessa" >"$work/build.log" 2>&1) ||
  { cat "$work/build.log" >&2; exit 1; }
echo "$build_dir/korvessa_$version.tar.gz"
