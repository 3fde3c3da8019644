#!/usr/bin/env bash
# Builds the Debian package build/package/mototaxi_<version>_<arch>.deb from the tree in build/
# (or $1), building first whatever changed there, and checks it with lintian: an error fails,
# warnings are shown. Prints the path of the package on its last line.
#
# CPack rather than dpkg-buildpackage: it packages the tree the tests have just run on instead of
# compiling everything again in a tree of its own, and dpkg-shlibdeps still fills in the
# libraries' dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
bash scripts/install-deps.sh --tests
if [ -f "$dir/CMakeCache.txt" ]; then
    # The tree keeps its own options (warnings as errors or not): nothing is compiled again.
    cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"
else
    bash scripts/build.sh "$dir"
fi
rm -rf "$dir/package"
(cd "$dir" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$dir"/package/mototaxi_*.deb)
lintian --fail-on error --tag-display-limit 0 "$deb" >&2
echo "$deb"
