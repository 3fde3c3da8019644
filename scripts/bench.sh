#!/usr/bin/env bash
# Builds a Release tree into build-release/ (or $1), makes the benchmark database once (100,000
# customers, 1,000,000 orders, as the README's benchmarks use) and prints each benchmark's figures;
# the lines "figure NAME VALUE UNIT" are the ones to compare between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-release}"
bash scripts/install-deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"

db="$dir/bench/mototaxi-bench.db"
if [ ! -f "$db" ]; then
  rm -f "$db.new" "$db.new"-*
  "$dir/tools/mototaxi-admin" init "$db.new" >/dev/null
  "$dir/tools/mototaxi-admin" demo "$db.new" --customers 100000 --orders 1000000 >/dev/null
  mv "$db.new" "$db"
fi

export QT_QPA_PLATFORM=offscreen
"$dir/bench/bench_ring" "$db"
