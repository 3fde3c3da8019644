#!/usr/bin/env bash
# The whole suite again with the clock at 23:30 on 20 December, three hours behind UTC (already
# the 21st there): a test that reads the wall clock instead of a fixed one shows up here. The
# PostgreSQL tests run too, on a throw-away server under the same clock, as an office's server
# and seats share one time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
bash scripts/build.sh build
cd build
TZ='<-03>3' QT_QPA_PLATFORM=offscreen faketime '2026-12-20 23:30:00' \
  bash ../scripts/pg-test-server.sh ctest --output-on-failure --parallel "${JOBS:-$(nproc)}"
