#!/usr/bin/env bash
# pg-test-server.sh COMMAND [ARGS...]: runs COMMAND with a throw-away PostgreSQL test server
# (scripts/pg-cluster.sh) that is started first and stopped when COMMAND ends, also on failure
# or interruption. COMMAND sees MOTOTAXI_TEST_PG, the server administrator's settings file, and
# MOTOTAXI_TEST_PG_CLUSTERS, a folder where tests start servers of their own (one they restart);
# those are stopped here too.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
clusters="$(mktemp -d)"
chmod 755 "$clusters"
stop_clusters() {
    for cluster in "$clusters"/*/; do
        if [ -d "$cluster" ]; then bash "$here/pg-cluster.sh" stop "$cluster" || true; fi
    done
    rm -rf "$clusters"
}
trap stop_clusters EXIT
trap 'exit 130' INT TERM
bash "$here/pg-cluster.sh" start "$clusters/shared"
export MOTOTAXI_TEST_PG="$clusters/shared/admin.ini"
export MOTOTAXI_TEST_PG_CLUSTERS="$clusters"
"$@"
