#!/usr/bin/env bash
# The whole suite again with the clock at 23:30 on 20 December, three hours behind UTC (already
# the 21st there): a test that reads the wall clock instead of a fixed one shows up here. The
# PostgreSQL tests run too, on a throw-away server started with the real clock (the tests' own
# servers start under the tests' clock).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
bash scripts/build.sh build
cd build
QT_QPA_PLATFORM=offscreen bash ../scripts/pg-test-server.sh \
  env TZ='<-03>3' faketime '2026-12-20 23:30:00' ctest --output-on-failure --parallel "${JOBS:-$(nproc)}"
