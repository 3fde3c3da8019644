#!/usr/bin/env bash
# Builds the Debian package build-package/package/mototaxi_<version>_<arch>.deb in a tree of its
# own (or $1): only the two programs and their documents, compiled with the distribution's
# hardening flags (dpkg-buildflags: _FORTIFY_SOURCE, the stack protector, -z relro and -z now),
# and reproducibly: the build's own paths are left out of the binaries and every date in the
# package is the newest changelog entry's (SOURCE_DATE_EPOCH), so the same sources give the same
# package, byte for byte. Checked with lintian, pedantic tags included: any error or warning
# fails. Prints the path of the package on its last line.
#
# CPack rather than dpkg-buildpackage: the tree is the project's own CMake tree, and
# dpkg-shlibdeps still fills in the libraries' dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-package}"
bash scripts/install-deps.sh --tests
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog -STimestamp)}"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
werror=OFF; [ "${CI:-}" = "true" ] && werror=ON
mkdir -p "$dir"
tree=$(cd "$dir" && pwd)
# The source folder becomes "." (dpkg-buildflags); the tree too, wherever it is.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$tree=."
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Nothing but what the package holds is built: not the tests and benchmarks (CPack's install
# would otherwise build every target first).
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTOTAXI_WERROR=$werror \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}" --target mototaxi mototaxi-admin mototaxi_package_docs
rm -rf "$dir/package"
(cd "$dir" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$dir"/package/mototaxi_*.deb)
lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 "$deb" >&2
realpath "$deb"
