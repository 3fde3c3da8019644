#!/usr/bin/env bash
# Configures and builds into build/ (or $1); TARGETS, when set, names the only targets built
# ("mototaxi mototaxi-admin"). CI builds with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"; shift || true
werror=OFF; [ "${CI:-}" = "true" ] && werror=ON
# Qt's code generators skip a target whose new sources came after its last run (CMake 3.25 with
# Ninja): when the set of sources changed, they run again for every target.
sources=$(find . -path ./"$dir" -prune -o -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.ui' \) -print | sort | md5sum)
if [ -d "$dir" ] && [ "$(cat "$dir/.sources" 2>/dev/null)" != "$sources" ]; then
    find "$dir" -path '*_autogen/timestamp' -delete
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTOTAXI_WERROR=$werror "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}" ${TARGETS:+--target $TARGETS}
echo "$sources" > "$dir/.sources"
