#!/usr/bin/env bash
# Installs what the program needs and is missing, builds the program and mototaxi-admin (no
# tests), creates and seeds the demo database if it does not exist, and opens the program on it
# with the demo's own settings file (demo/config/zelvora/mototaxi.ini, as an operator's own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
TARGETS="mototaxi mototaxi-admin" bash scripts/build.sh build
root="$PWD"
mkdir -p demo/config/zelvora
if [ ! -f demo/mototaxi.db ]; then
  build/tools/mototaxi-admin init demo/mototaxi.db
  build/tools/mototaxi-admin demo demo/mototaxi.db
fi
cat > demo/config/zelvora/mototaxi.ini <<INI
[MSSQLConnection]
DriverName=SQLite
DataBase=$root/demo/mototaxi.db
INI
export XDG_CONFIG_HOME="$root/demo/config"
cd build/app
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1600x900x24" ./mototaxi
fi
exec ./mototaxi
