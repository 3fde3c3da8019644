#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless, the PostgreSQL ones on
# a throw-away server started for the run and stopped at its end (scripts/pg-test-server.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
bash scripts/build.sh build
cd build
QT_QPA_PLATFORM=offscreen bash ../scripts/pg-test-server.sh ctest --output-on-failure --parallel "${JOBS:-$(nproc)}"
# The administrator's guide's commands, as written, on a server of their own.
bash ../scripts/pg-test-server.sh bash ../scripts/guide-test.sh .
