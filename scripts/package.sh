#!/usr/bin/env bash
# Sets up and builds the Debian package, then leaves it in build/ as
# korvessa_<version>_amd64.deb. The package has a build folder of its own
# (build/package, or the folder named by PACKAGE_BUILD_DIR), configured for
# the install prefix /usr with Debian's build flags, whatever build/ holds.
# Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
package_dir=${PACKAGE_BUILD_DIR:-build/package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
BUILD_DIR=$package_dir bash scripts/build.sh \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DKORVESSA_BUILD_TESTS=OFF -DKORVESSA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
rm -f "$package_dir"/*.deb
(cd "$package_dir" && cpack -G DEB >/dev/null)
mkdir -p build
for deb in "$package_dir"/*.deb; do
  cp "$deb" build/
  echo "Package: build/$(basename "$deb")"
done
