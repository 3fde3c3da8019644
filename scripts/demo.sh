#!/usr/bin/env bash
# Installs what is missing, builds, creates and seeds the demo database if it does not exist,
# and opens the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
root="$PWD"
mkdir -p demo
if [ ! -f demo/mototaxi.db ]; then
  build/tools/mototaxi-admin init demo/mototaxi.db
  build/tools/mototaxi-admin demo demo/mototaxi.db
fi
cat > build/app/mototaxi.ini <<INI
[MSSQLConnection]
DriverName=SQLite
DataBase=$root/demo/mototaxi.db
INI
cd build/app
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1600x900x24" ./mototaxi
fi
exec ./mototaxi
