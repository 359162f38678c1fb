#!/usr/bin/env bash
# Builds every download of a release, from a clean checkout of one commit,
# into dist/ (or the folder named by RELEASE_DIR):
#   korvessa_VERSION_amd64.deb                  the Debian package
#   korvessa-batch-VERSION-linux-arm64.tar.gz   korvessa-batch for ARM64 Linux
#   korvessa-VERSION-setup.exe                  the Windows installer
#   korvessa-VERSION-windows-x64.zip            the portable Windows programs
#   korvessa-web-VERSION.zip                    the browser page's folder
#   korvessa_VERSION.tar.gz                     the R source package
#   korvessa-VERSION.tar.gz, korvessa-VERSION-*.whl  the Python ones
#   SHA256SUMS                                  the checksums of them all
# VERSION is the version of CMakeLists.txt. The R and Python packages come
# from scripts/build-r.sh and scripts/build-python.sh, where the commit has
# them. Every artifact carries CHANGELOG.md.
#
# The same commit gives the same bytes, whatever the folder and the time:
# the commit's time is SOURCE_DATE_EPOCH, the compilers write file names
# relative to the checkout (KORVESSA_REPRODUCIBLE), and archives are sorted
# and dated then. bench/release-reproducible.sh builds twice and compares.
#
#   bash scripts/release.sh [COMMIT]     (default: HEAD)
#
# The checkout and its build folders go to build-release/ (or the folder
# named by RELEASE_WORK), made anew. Uncommitted changes are not released.
# Installs what the builds need, as the other scripts do.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
out=$(realpath -m "${RELEASE_DIR:-dist}")
work=$(realpath -m "${RELEASE_WORK:-build-release}")
src=$work/src
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "release.sh: the working tree has uncommitted changes; they are not part of the release of ${commit:0:12}" >&2

export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export TZ=UTC LC_ALL=C.UTF-8
umask 022
# Each part announced with the time taken so far.
step() { echo "== $* ($((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

step "A clean checkout of ${commit:0:12} in $src"
rm -rf "$work"
mkdir -p "$work"
git clone -q --no-checkout "$repo" "$src"
git -C "$src" checkout -q --detach "$commit"
cd "$src"
version=$(sed -n 's/^project(Korvessa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
# The entry's date is the one the manual pages and the AppStream data give.
release_date=$(sed -n 's/^set(KORVESSA_RELEASE_DATE \([0-9-]*\)).*/\1/p' CMakeLists.txt)
grep -q "^## \[$version\] - $release_date\$" CHANGELOG.md ||
  { echo "release.sh: CHANGELOG.md has no entry '## [$version] - $release_date' (KORVESSA_RELEASE_DATE)" >&2; exit 1; }
reproducible=(-DKORVESSA_REPRODUCIBLE=ON)
artifacts=()
stage=$work/stage
mkdir -p "$stage"

step "Debian package (amd64)"
PACKAGE_BUILD_DIR=build-package bash scripts/package.sh "${reproducible[@]}" >/dev/null
artifacts+=("build/korvessa_${version}_amd64.deb")

step "korvessa-batch for ARM64 Linux"
# The C++ runtime linked in: the command needs only the C library (glibc
# 2.34 or later), whichever distribution runs it.
BUILD_DIR=build-arm64 bash scripts/build-arm64.sh "${reproducible[@]}" -DKORVESSA_BUILD_TESTS=OFF \
  "-DCMAKE_EXE_LINKER_FLAGS=-static-libstdc++ -static-libgcc"
arm=korvessa-batch-$version-linux-arm64
mkdir -p "$stage/$arm/examples"
aarch64-linux-gnu-strip -o "$stage/$arm/korvessa-batch" build-arm64/src/batch/korvessa-batch
cp build-arm64/dist/generated/korvessa-batch.1.gz README.md LICENSE CHANGELOG.md "$stage/$arm/"
cp examples/cases.csv "$stage/$arm/examples/"
bash scripts/archive.sh tar.gz "$work/$arm.tar.gz" "$stage" "$arm"
artifacts+=("$work/$arm.tar.gz")

step "Windows: the portable zip and the installer"
BUILD_DIR=build-windows bash scripts/build-windows.sh "${reproducible[@]}" -DKORVESSA_BUILD_TESTS=OFF
artifacts+=("build-windows/korvessa-$version-windows-x64.zip")
artifacts+=("$(BUILD_DIR=build-windows bash scripts/package-windows.sh)")

step "The browser page"
KORVESSA_WEB_PAGE_ONLY=1 BUILD_DIR=build-web bash scripts/build-web.sh "${reproducible[@]}"
web=korvessa-web-$version
cp -r build-web/web "$stage/$web"
cp LICENSE CHANGELOG.md "$stage/$web/"
# The page's own Content Security Policy, quoted in the README.
policy=$(sed -n 's/.*http-equiv="Content-Security-Policy" content="\([^"]*\)".*/\1/p' "$stage/$web/index.html")
[ -n "$policy" ] || { echo "release.sh: no Content Security Policy in index.html" >&2; exit 1; }
sed -e "s/@VERSION@/$version/g" -e "s|@POLICY@|$policy|" dist/web/README.txt.in >"$stage/$web/README.txt"
bash scripts/archive.sh zip "$work/$web.zip" "$stage" "$web"
artifacts+=("$work/$web.zip")

step "The R and Python packages"
# R CMD build and setuptools' sdist date every entry and the gzip header
# with the time they run, and R writes that time and the user into
# DESCRIPTION ("Packaged:"): the same files again, as scripts/archive.sh
# writes them, Packaged at SOURCE_DATE_EPOCH. (The wheel takes
# SOURCE_DATE_EPOCH itself.)
repack() {
  local archive=$1 unpacked=$work/repack/$(basename "$1") top
  rm -rf "$unpacked"
  mkdir -p "$unpacked"
  tar -xzf "$archive" -C "$unpacked"
  top=$(ls "$unpacked")
  if [ -f "$unpacked/$top/DESCRIPTION" ]; then
    sed -i "s/^Packaged: .*/Packaged: $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S') UTC; release/" \
      "$unpacked/$top/DESCRIPTION"
  fi
  bash scripts/archive.sh tar.gz "$archive" "$unpacked" "$top"
}
if [ -f scripts/build-r.sh ]; then
  BUILD_DIR=build-r bash scripts/build-r.sh
  repack "build-r/korvessa_$version.tar.gz"
  artifacts+=("build-r/korvessa_$version.tar.gz")
else
  echo "no scripts/build-r.sh at this commit: no R package"
fi
if [ -f scripts/build-python.sh ]; then
  # The wheel is built from the sdist unpacked into a temporary folder of a
  # random name, which debugging information would name: the release's
  # extension has none (setuptools adds CFLAGS to every compilation), and
  # its other file names are relative to the checkout.
  CFLAGS="${CFLAGS:+$CFLAGS }-g0 -ffile-prefix-map=$src=." BUILD_DIR=build-python bash scripts/build-python.sh
  repack "build-python/dist/korvessa-$version.tar.gz"
  artifacts+=("build-python/dist/korvessa-$version.tar.gz")
  wheels=(build-python/dist/korvessa-"$version"-*.whl)
  [ -f "${wheels[0]}" ] || { echo "release.sh: scripts/build-python.sh left no wheel" >&2; exit 1; }
  artifacts+=("${wheels[@]}")
else
  echo "no scripts/build-python.sh at this commit: no Python packages"
fi

step "$out"
mkdir -p "$out"
# Only what an earlier release put there goes: dist/ also holds the
# packaging's sources.
(cd "$out" && rm -f korvessa_*.deb korvessa-batch-*-linux-arm64.tar.gz korvessa-*-setup.exe \
  korvessa-*-windows-x64.zip korvessa-web-*.zip korvessa_*.tar.gz korvessa-*.tar.gz korvessa-*.whl SHA256SUMS)
names=()
for artifact in "${artifacts[@]}"; do
  cp "$artifact" "$out/"
  names+=("$(basename "$artifact")")
done
(cd "$out" && sha256sum "${names[@]}" >SHA256SUMS && cat SHA256SUMS)
echo "Korvessa $version (commit ${commit:0:12}): ${#names[@]} artifacts and SHA256SUMS in $out"
