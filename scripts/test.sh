#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless. The PostgreSQL tests
# run on a throw-away server (scripts/pg-cluster.sh) started here and stopped at the end, also on
# failure; tests that need a server of their own (one they restart) start it under the same
# folder, and it is stopped with the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build

clusters="$(mktemp -d)"
chmod 755 "$clusters"
stop_clusters() {
    for cluster in "$clusters"/*/; do
        [ -d "$cluster" ] && bash scripts/pg-cluster.sh stop "$cluster"
    done
    rm -rf "$clusters"
}
trap stop_clusters EXIT
bash scripts/pg-cluster.sh start "$clusters/shared"
export MOTOTAXI_TEST_PG="$clusters/shared/admin.ini"
export MOTOTAXI_TEST_PG_CLUSTERS="$clusters"

cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${JOBS:-$(nproc)}"
