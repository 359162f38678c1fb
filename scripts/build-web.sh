#!/usr/bin/env bash
# Installs what building for WebAssembly needs (Debian's emscripten, with its
# clang, node and libc++) and builds the core and korvessa-batch into
# build-web/ (or the folder named by BUILD_DIR), and the browser page into
# its web/ folder: open web/index.html, or serve web/ from any static web
# server. Arguments go to CMake; KORVESSA_BUILD_JOBS caps the build's parallel
# jobs (default: one per core); KORVESSA_WEB_PAGE_ONLY=1 builds the page alone
# (a release's), without the batch command for node.
#
# Then: node build-web/src/batch/korvessa-batch.js ARGS runs the batch
# command under node with the real files, standard input and output; it
# writes the same bytes as the native command.
#
# emscripten rather than clang with wasi-libc: it gives threads (--jobs),
# signals and exceptions, and node's file system through NODERAWFS, which the
# batch command uses; wasi-libc has none of the first three.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh cmake ninja-build emscripten librsvg2-bin
build_dir=${BUILD_DIR:-build-web}
werror=()
if [ -n "${KORVESSA_WERROR:-}" ]; then
  werror=("-DKORVESSA_WERROR=$KORVESSA_WERROR")
fi
# Debian's emscripten finds its JavaScript modules (acorn) only through
# NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# The core and the batch command: no desktop program, no tests of the native
# kind, no benchmarks.
configure=(-G Ninja -DKORVESSA_BUILD_GUI=OFF -DKORVESSA_BUILD_TESTS=OFF -DKORVESSA_BUILD_BENCH=OFF
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" ${werror[@]+"${werror[@]}"})
if [ "${KORVESSA_WEB_PAGE_ONLY:-0}" != 1 ]; then
  emcmake cmake -S . -B "$build_dir" "${configure[@]}" "$@" >/dev/null
  cmake --build "$build_dir" -j "${KORVESSA_BUILD_JOBS:-$(nproc)}"
fi
# The browser page, in DIR/web: a build of its own without threads (a page
# from a folder or a plain static server cannot share memory between
# workers), in DIR/page.
page_build=$build_dir/page
emcmake cmake -S . -B "$page_build" "${configure[@]}" "$@" -DKORVESSA_WEB_THREADS=1 \
  "-DKORVESSA_WEB_DIR=$(realpath -m "$build_dir")/web" >/dev/null
cmake --build "$page_build" -j "${KORVESSA_BUILD_JOBS:-$(nproc)}" --target korvessa_web
