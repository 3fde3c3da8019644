#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Idempotent; run as root.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-odbc tdsodbc unixodbc-dev odbcinst
  libsqlite3-dev libsodium-dev sqlite3
  libpq-dev postgresql openssl
  xvfb xauth imagemagick poppler-utils xdg-utils
  clang libclang-rt-14-dev
  faketime lintian xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The program finds the SQL Server driver by its name, FreeTDS, in odbcinst.ini.
if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini >/dev/null
fi

# The T-SQL grammar that checks the SQL Server scripts' syntax (a test), from the npm registry.
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
cd "$(dirname "$0")/../server/mssql/check"
[ -d node_modules/antlr4ts-sql ] || npm ci --no-audit --no-fund --loglevel=error
