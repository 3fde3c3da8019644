#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Idempotent; run as root.
#
#   install-deps.sh          what building and running the program and mototaxi-admin need
#                            (scripts/demo.sh)
#   install-deps.sh --tests  also what the tests, benchmarks and the package need: PostgreSQL
#                            and ss for the throw-away servers, clang for the sanitizers,
#                            faketime, lintian, xdotool, and the T-SQL grammar from the npm
#                            registry (a test that checks the SQL Server scripts' syntax)
set -euo pipefail
tests=false
case "${1:-}" in
"") ;;
--tests) tests=true ;;
*) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-odbc tdsodbc unixodbc-dev odbcinst
  libsqlite3-dev libsodium-dev libpq-dev
  xvfb xauth xdg-utils
)
$tests && packages+=(
  sqlite3 postgresql openssl iproute2
  imagemagick poppler-utils
  clang libclang-rt-14-dev
  faketime lintian xdotool dpkg-dev
)
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The program finds the SQL Server driver by its name, FreeTDS, in odbcinst.ini.
if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  $SUDO odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini >/dev/null
fi

$tests || exit 0
# The T-SQL grammar that checks the SQL Server scripts' syntax (a test), from the npm registry.
if ! command -v npm >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
cd "$(dirname "$0")/../server/mssql/check"
[ -d node_modules/antlr4ts-sql ] || npm ci --no-audit --no-fund --loglevel=error
