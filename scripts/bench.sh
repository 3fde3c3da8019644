#!/usr/bin/env bash
# Builds and runs the benchmarks, each printing "figure NAME VALUE UNIT" lines for its goals.
# The PostgreSQL lookup runs on a throw-away cluster (scripts/pg-cluster.sh) holding the
# benchmark company, 100,000 customers and 1,000,000 orders; the cluster is stopped at the end,
# also on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build

cluster="$(mktemp -d)"
trap 'bash scripts/pg-cluster.sh stop "$cluster"; rm -rf "$cluster"' EXIT
bash scripts/pg-cluster.sh start "$cluster"
sed 's/^DataBase=.*/DataBase=MotoTaxi/' "$cluster/admin.ini" >"$cluster/bench.ini"
build/tools/mototaxi-admin server install "$cluster/bench.ini"
build/tools/mototaxi-admin demo "$cluster/bench.ini" --customers 100000 --orders 1000000
build/bench/bench_pg_lookup "$cluster/bench.ini" 3000
