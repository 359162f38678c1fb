#!/usr/bin/env bash
# Builds the Python package: BUILD_DIR/dist/korvessa-VERSION.tar.gz (the
# sdist) and the wheel beside it (BUILD_DIR defaults to build).
# bindings/python with the core's layers, the binding layer and the headers
# CMake generates copied into its src/, so that the sdist builds anywhere
# without this repository. Installs the Debian packages it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh cmake g++ python3-dev python3-build python3-setuptools python3-wheel \
  python3-venv python3-numpy python3-pandas python3-pytest pybind11-dev python3-pybind11
build_dir=$(realpath -m "${BUILD_DIR:-build}")
work=$build_dir/python-package
rm -rf "$work"
mkdir -p "$work"
cp -r bindings/python "$work/korvessa"
cp LICENSE "$work/korvessa/"
version=$(bash scripts/bindings-sources.sh "$work/korvessa/src" "$work")
mkdir -p "$build_dir/dist"
rm -f "$build_dir/dist/korvessa-$version.tar.gz" "$build_dir"/dist/korvessa-"$version"-*.whl
# Debian's Python, which sees Debian's setuptools, numpy and pybind11 (a
# Python first on PATH may not).
(cd "$work/korvessa" && /usr/bin/python3 -m build --no-isolation --outdir "$build_dir/dist" . \
  >"$work/build.log" 2>&1) || { cat "$work/build.log" >&2; exit 1; }
ls "$build_dir/dist/korvessa-$version.tar.gz" "$build_dir"/dist/korvessa-"$version"-*.whl
