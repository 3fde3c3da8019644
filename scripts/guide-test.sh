#!/usr/bin/env bash
# guide-test.sh [BUILD]: runs the command blocks of docs/administracao.md marked
# "<!-- testado: KIND -->" as they are written, each kind in a folder of its own, with the
# programs of BUILD (build/ by default) on the PATH:
#   arquivo     beside mototaxi.db (a demonstration company) and bairros.csv, as /srv/mototaxi too;
#   tls         in an empty folder;
#   postgresql  beside mototaxi.db, admin.ini and novo.ini naming two new databases of the
#               throw-away server of scripts/pg-test-server.sh (MOTOTAXI_TEST_PG).
# The kind "pacote" is the package test's (scripts/package-test.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
guide="$root/docs/administracao.md"
export PATH="$build/tools:$PATH"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "guide test: $*" >&2; exit 1; }

# The blocks of one kind, one after the other, in the order of the guide.
blocks() {
    awk -v kind="$1" '$0 ~ "<!-- testado: " kind "( |-->)" { found = 1; next }
        found && /^```sh/ { inside = 1; next }
        inside && /^```/ { inside = 0; found = 0; next }
        inside' "$guide"
}
run_kind() {
    local kind="$1" folder="$2"
    blocks "$kind" >"$work/$kind.sh"
    [ -s "$work/$kind.sh" ] || fail "no block marked '$kind' in $guide"
    # Passwords asked on the terminal come from standard input, one line each.
    (cd "$folder" && bash -euo pipefail "$work/$kind.sh" < <(yes 'senha-do-guia')) >"$work/$kind.log" 2>&1 ||
        { cat "$work/$kind.log" >&2; fail "the blocks '$kind' failed"; }
    echo "guide test: $(grep -c . "$work/$kind.sh") lines of '$kind' ran as written"
}
company() {
    mototaxi-admin init "$1/mototaxi.db" >/dev/null
    mototaxi-admin demo "$1/mototaxi.db" --customers 300 --orders 2000 --days 10 --streets 200 >/dev/null
}

# A file of the office: the demonstration company, a CSV of two new neighbourhoods, and the
# group the package makes (the guide's chgrp names it).
mkdir -p "$work/arquivo"
company "$work/arquivo"
printf 'BAIRRO;PONTO\nJARDIM DO GUIA;P1\nVILA DO GUIA;P2\n' >"$work/arquivo/bairros.csv"
made_group=false srv_made=false
if ! getent group mototaxi >/dev/null; then groupadd mototaxi; made_group=true; fi
if [ ! -e /srv/mototaxi ]; then
    mkdir -p /srv/mototaxi && cp "$work/arquivo/mototaxi.db" /srv/mototaxi/ && srv_made=true
fi
trap 'rm -rf "$work"; $srv_made && rm -rf /srv/mototaxi; $made_group && groupdel mototaxi; true' EXIT
run_kind arquivo "$work/arquivo"
# The neighbourhoods imported went into the backup, and so into the database restored from it.
[ -f "$work/arquivo/mototaxi.db.antigo" ] || fail "the restore kept no earlier file"
[ "$(sqlite3 "$work/arquivo/mototaxi.db" "SELECT count(*) FROM bairro WHERE BAIRRO LIKE '%DO GUIA'")" = 2 ] ||
    fail "the restored database lacks the imported neighbourhoods"

mkdir -p "$work/tls"
run_kind tls "$work/tls"
openssl verify -CAfile "$work/tls/escritorio-ca.crt" "$work/tls/server.crt" >/dev/null ||
    fail "the server certificate is not the CA's"

[ -n "${MOTOTAXI_TEST_PG:-}" ] || fail "run under scripts/pg-test-server.sh (MOTOTAXI_TEST_PG)"
mkdir -p "$work/postgresql"
company "$work/postgresql"
for name in admin novo; do
    sed "s/^DataBase=.*/DataBase=MotoTaxiGuia_$name/" "$MOTOTAXI_TEST_PG" >"$work/postgresql/$name.ini"
done
run_kind postgresql "$work/postgresql"
