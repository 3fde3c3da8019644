#!/usr/bin/env bash
# Configures and builds into build/ (or $1). CI builds with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"; shift || true
werror=OFF; [ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOTOTAXI_WERROR=$werror "$@" >/dev/null
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"
