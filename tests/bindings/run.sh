#!/usr/bin/env bash
# The R and Python packages as users install them: the R source tarball into
# a new library and the wheel into a new venv, each built once with the
# hardware's extended type and once with the software type forced
# (KORVESSA_SOFTWARE_EXTENDED=1), each time running the packages' own tests
# with COUNT generated cases compared with korvessa-batch byte for byte.
# Usage: run.sh BATCH_COMMAND [COUNT]   (COUNT: 100000 unless given)
# BUILD_DIR (default build-bindings) holds the packages and the test folders.
set -euo pipefail
batch=$(realpath "$1")
count=${2:-100000}
cd "$(dirname "$0")/../.."
build_dir=$(realpath -m "${BUILD_DIR:-build-bindings}")
mkdir -p "$build_dir"

echo "-- the R package's registration of its C++ functions is what cpp11 makes of them"
# Committed, so that building the package needs no r-cran-decor.
bash scripts/setup-debian.sh r-cran-cpp11 r-cran-decor
registration=$build_dir/registration
rm -rf "$registration"
mkdir -p "$registration"
cp -r bindings/r/korvessa "$registration/"
Rscript -e 'cpp11::cpp_register(commandArgs(TRUE)[1], quiet = TRUE)' "$registration/korvessa"
diff -u bindings/r/korvessa/R/cpp11.R "$registration/korvessa/R/cpp11.R"
diff -u bindings/r/korvessa/src/cpp11.cpp "$registration/korvessa/src/cpp11.cpp"

echo "-- the packages: the R source tarball, the Python sdist and wheel"
BUILD_DIR=$build_dir bash scripts/build-r.sh >/dev/null
BUILD_DIR=$build_dir bash scripts/build-python.sh >/dev/null
version=$(sed -n 's/^Version: //p' "$build_dir/r-package/korvessa/DESCRIPTION")
tarball=$build_dir/korvessa_$version.tar.gz
sdist=$build_dir/dist/korvessa-$version.tar.gz

echo "-- $count generated cases and what korvessa-batch gives for them"
comparison=$build_dir/comparison
bash tests/bindings/prepare_comparison.sh "$comparison" "$count" "$batch"
export KORVESSA_COMPARISON_DIR=$comparison

for software in 0 1; do
  kind=hardware
  [ "$software" = 1 ] && kind=software
  echo "-- R, extended type of the $kind: installed from the tarball into a new library"
  library=$build_dir/r-library-$kind
  rm -rf "$library"
  mkdir -p "$library"
  KORVESSA_SOFTWARE_EXTENDED=$software MAKEFLAGS="-j$(nproc)" \
    R CMD INSTALL --install-tests --library="$library" "$tarball" >"$build_dir/r-install-$kind.log" 2>&1 ||
    { cat "$build_dir/r-install-$kind.log" >&2; exit 1; }
  grep -q "extended precision.*$kind\|extended precision in $kind" "$build_dir/r-install-$kind.log"
  (cd "$build_dir" && R_LIBS="$library" Rscript -e \
    'testthat::test_dir(system.file("tests/testthat", package = "korvessa"), package = "korvessa",
                        load_package = "installed", stop_on_failure = TRUE)')

  echo "-- Python, extended type of the $kind: a wheel built from the sdist, installed into a new venv"
  venv=$build_dir/venv-$kind
  rm -rf "$venv"
  /usr/bin/python3 -m venv --system-site-packages "$venv"
  if [ "$software" = 1 ]; then
    # The wheel above has the hardware's type: this one is built from the sdist.
    KORVESSA_SOFTWARE_EXTENDED=1 "$venv/bin/pip" install -q --no-index --no-build-isolation \
      --no-cache-dir --no-binary korvessa "$sdist" >"$build_dir/python-install-$kind.log" 2>&1 ||
      { cat "$build_dir/python-install-$kind.log" >&2; exit 1; }
  else
    "$venv/bin/pip" install -q --no-index "$build_dir"/dist/korvessa-"$version"-*.whl
  fi
  want=$([ "$software" = 1 ] && echo software || echo hardware)
  "$venv/bin/python" -c "import korvessa, sys; sys.exit(korvessa._korvessa.EXTENDED_TYPE != '$want')"
  tests=$build_dir/python-tests
  rm -rf "$tests"
  mkdir -p "$tests"
  tar -xzf "$sdist" -C "$tests" --strip-components=1 "korvessa-$version/tests"
  (cd "$tests" && "$venv/bin/python" -m pytest -q -p no:cacheprovider tests)
done
