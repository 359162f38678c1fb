#!/usr/bin/env bash
# Checks a release as its users meet it, from the artifacts alone (dist/, or
# the folder named as the argument), never from a build folder:
#  - SHA256SUMS lists every artifact of the version and each matches;
#  - every artifact carries CHANGELOG.md, and the programs, the page and
#    the Windows version resource name the version and the expected commit
#    (KORVESSA_COMMIT, else the checkout's HEAD);
#  - the Debian package installed, tried and removed (scripts/check-package.sh),
#    its korvessa-batch the Linux bytes that the others are compared with;
#  - the ARM64 korvessa-batch (under qemu-user) and the portable zip's
#    korvessa-batch.exe (under Wine) write those bytes, report and CSV, for
#    the example cases and 2,000 generated ones;
#  - the installer run silently under Wine, the program started, its
#    worksheet saved and restored, and uninstalled
#    (tests/desktop-win32/installer_wine_test.sh);
#  - the page's zip unzipped into a new folder and the page's tests run
#    against it, from the folder (file://) and from a local server;
#  - the R package installed from its tarball into a new library and its
#    tests run there; the Python wheel installed into a new virtual
#    environment and its tests run there (each when the release has it),
#    their figures and reports compared with the package's korvessa-batch
#    on 2,000 generated cases.
#
#   bash scripts/verify-release.sh [DIST_DIR]
#
# Needs root (it installs the package) and the tools of the tests it runs.
# WINDOW_TEXT_EXE may name the Windows tests' window_text.exe (else it is
# built, in a folder of its own); KORVESSA_WINEPREFIX a Wine prefix to reuse
# (one the Windows tests made: build-windows/wineprefix-gui).
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$(realpath "${1:-dist}")
version=$(sed -n 's/^project(Korvessa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
commit=${KORVESSA_COMMIT:-$(git rev-parse --short=12 HEAD)}
work=$(mktemp -d /tmp/korvessa-verify.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expected_version="$version (commit $commit)"
# Each part announced with the time taken so far.
step() { echo "== $* ($((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

deb=korvessa_${version}_amd64.deb
arm=korvessa-batch-$version-linux-arm64
setup=korvessa-$version-setup.exe
zip=korvessa-$version-windows-x64
web=korvessa-web-$version
r_package=korvessa_$version.tar.gz
python_sdist=korvessa-$version.tar.gz

# The tools it runs the artifacts with (the tests it calls install theirs).
needs=(unzip binutils qemu-user wine64 fonts-wine xvfb xauth openbox xdotool x11-utils)
[ -f "$dist/$r_package" ] && needs+=(r-base-core r-cran-testthat)
compgen -G "$dist/korvessa-$version-*.whl" >/dev/null && needs+=(python3-venv python3-pytest)
bash scripts/setup-debian.sh "${needs[@]}"

step "SHA256SUMS"
(cd "$dist" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not match"
for artifact in "$deb" "$arm.tar.gz" "$setup" "$zip.zip" "$web.zip"; do
  grep -q "  $artifact\$" "$dist/SHA256SUMS" || fail "SHA256SUMS does not list $artifact"
done

step "Unpacked: the Debian package, the ARM64 tarball, the portable zip, the page"
dpkg-deb -x "$dist/$deb" "$work/deb"
tar -xzf "$dist/$arm.tar.gz" -C "$work"
unzip -q "$dist/$zip.zip" -d "$work"
mkdir "$work/page"
unzip -q "$dist/$web.zip" -d "$work/page"
for changelog in "$work/deb/usr/share/doc/korvessa/CHANGELOG.md.gz" "$work/$arm/CHANGELOG.md" \
  "$work/$zip/CHANGELOG.md" "$work/page/$web/CHANGELOG.md"; do
  [ -f "$changelog" ] || fail "no CHANGELOG.md: $changelog"
done
grep -q "^## \[$version\] - " CHANGELOG.md || fail "CHANGELOG.md has no entry for $version"
cmp <(gzip -dc "$work/deb/usr/share/doc/korvessa/CHANGELOG.md.gz") "$work/$zip/CHANGELOG.md" ||
  fail "the package's and the zip's CHANGELOG.md differ"

# The Linux bytes: the package's own korvessa-batch, run where it was unpacked.
linux_batch=$work/deb/usr/bin/korvessa-batch
arm_batch=$work/arm64-batch
printf '#!/bin/sh\nexec qemu-aarch64 -L /usr/aarch64-linux-gnu "%s" "$@"\n' "$work/$arm/korvessa-batch" >"$arm_batch"
# One Wine prefix for the installer's test and the command's runs, made
# as the Windows tests make theirs (or theirs, reused).
prefix=$(realpath -m "${KORVESSA_WINEPREFIX:-$work/wineprefix}")
# shellcheck source=../tests/desktop-win32/wine.sh
(source tests/desktop-win32/wine.sh && prepare_wine_prefix "$prefix")
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d WINEPREFIX=$prefix
windows_batch=$work/windows-batch
printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "%s" "$@"\n' "$work/$zip/korvessa-batch.exe" >"$windows_batch"
chmod +x "$arm_batch" "$windows_batch"

step "Versions"
for batch in "$linux_batch" "$arm_batch" "$windows_batch"; do
  shown=$("$batch" --version | tr -d '\r')
  [ "$shown" = "korvessa-batch $expected_version" ] ||
    fail "$batch --version: '$shown', not 'korvessa-batch $expected_version' (KORVESSA_COMMIT names the release's commit where it is not HEAD)"
done
grep -q "<footer id=\"pageVersion\">Korvessa $expected_version</footer>" "$work/page/$web/index.html" ||
  fail "the page's footer does not say Korvessa $expected_version"
strings -el "$work/$zip/korvessa.exe" | grep -qx "$expected_version" ||
  fail "korvessa.exe's version resource does not say $expected_version"
echo "korvessa-batch $expected_version (Linux, ARM64, Windows), the page's footer and korvessa.exe's resource"

step "korvessa-batch: ARM64 and Windows against the Linux bytes"
# What a run writes, its messages and its exit status, into FILE.out, .err
# and .status (generated cases have rows the checks reject: status 1).
run_batch() {
  local into=$1 status=0
  shift
  LC_ALL=C.UTF-8 "$@" >"$into.out" 2>"$into.err" || status=$?
  echo "$status" >"$into.status"
}
bash tests/windows/generate_cases.sh 2000 36 >"$work/generated.csv"
for cases in examples/cases.csv "$work/generated.csv"; do
  for format in report csv; do
    options=()
    [ "$format" = csv ] && options=(--csv)
    run_batch "$work/linux" "$linux_batch" "${options[@]}" "$cases"
    for batch in "$arm_batch" "$windows_batch"; do
      run_batch "$work/other" "$batch" "${options[@]}" "$cases"
      # Windows ends its messages' lines with CR LF, as its consoles do.
      tr -d '\r' <"$work/other.err" >"$work/other.err-lf" && mv "$work/other.err-lf" "$work/other.err"
      for part in out err status; do
        cmp "$work/linux.$part" "$work/other.$part" ||
          fail "$batch and the package's korvessa-batch differ on $cases ($format, standard $part)"
      done
    done
  done
  echo "$(basename "$cases"): the same report and CSV, messages and status ($(wc -c <"$work/linux.out") bytes of CSV)"
done

step "The Debian package"
bash scripts/check-package.sh "$dist/$deb" "$arm_batch"

step "The Windows installer under Wine"
window_text=${WINDOW_TEXT_EXE:-}
if [ ! -f "$window_text" ]; then
  # A test's tool, not part of the release: it reads the program's windows.
  cmake -S . -B "$work/window-text" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DKORVESSA_BUILD_GUI=OFF -DKORVESSA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$work/window-text" --target window_text >/dev/null
  window_text=$work/window-text/tests/desktop-win32/window_text.exe
fi
bash tests/desktop-win32/installer_wine_test.sh "$dist/$setup" "$window_text" "$prefix" "$version"

step "The page, unzipped into a new folder"
[ -f "$work/page/$web/README.txt" ] || fail "no README.txt in the page's zip"
KORVESSA_WEB_DIR=$work/page/$web KORVESSA_BATCH=$linux_batch bash tests/web/run.sh

# The packages' comparison tests against the released Linux command, on
# 2,000 generated cases (their own CI run takes 100,000).
if [ -f "$dist/$r_package" ] || compgen -G "$dist/korvessa-$version-*.whl" >/dev/null; then
  bash tests/bindings/prepare_comparison.sh "$work/comparison" 2000 "$linux_batch"
  export KORVESSA_COMPARISON_DIR=$work/comparison
fi

step "The R package, from its tarball into a new library"
if [ -f "$dist/$r_package" ]; then
  mkdir "$work/r-library"
  MAKEFLAGS="-j$(nproc)" R CMD INSTALL --install-tests -l "$work/r-library" "$dist/$r_package" \
    >"$work/r-install.log" 2>&1 ||
    { cat "$work/r-install.log"; fail "R CMD INSTALL $r_package"; }
  shown=$(R_LIBS="$work/r-library" Rscript -e \
    'd <- packageDescription("korvessa"); cat(d$Version, d[["Config/korvessa/commit"]])')
  [ "$shown" = "$version $commit" ] || fail "the R package says '$shown', not '$version $commit'"
  (cd "$work" && R_LIBS="$work/r-library" Rscript -e \
    'testthat::test_dir(system.file("tests", "testthat", package = "korvessa"), package = "korvessa",
                        load_package = "installed", stop_on_failure = TRUE)')
else
  echo "SKIPPED: no $r_package in $dist (the commit has no scripts/build-r.sh)"
fi

step "The Python wheel, in a new virtual environment"
wheels=("$dist"/korvessa-"$version"-*.whl)
if [ -f "${wheels[0]}" ]; then
  /usr/bin/python3 -m venv --system-site-packages "$work/venv"
  "$work/venv/bin/pip" install -q --no-index --no-build-isolation "${wheels[0]}"
  shown=$(cd "$work" && "$work/venv/bin/python" -c 'import korvessa; print(korvessa.__version__, korvessa.__commit__)')
  [ "$shown" = "$version $commit" ] || fail "the Python package says '$shown', not '$version $commit'"
  # The tests come with the source package; they import the installed one.
  mkdir "$work/python-tests"
  tar -xzf "$dist/$python_sdist" -C "$work/python-tests" --strip-components=1 "korvessa-$version/tests"
  (cd "$work/python-tests" && "$work/venv/bin/python" -m pytest -q -p no:cacheprovider tests)
else
  echo "SKIPPED: no Python wheel in $dist (the commit has no scripts/build-python.sh)"
fi
echo "PASS: Korvessa $expected_version, every artifact as a user installs it"
