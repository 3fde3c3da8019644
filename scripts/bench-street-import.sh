#!/usr/bin/env bash
# bench-street-import.sh N [postgresql]: times `mototaxi-admin import logradouros DB FILE.csv --apply`
# for N new streets spread over the neighbourhoods of a demonstration company (2,000 streets of
# its own), made for the run in a temporary folder: an embedded file, or with "postgresql" a
# database on a throw-away PostgreSQL cluster (scripts/pg-cluster.sh, stopped at the end).
# ADMIN names the mototaxi-admin to time (default build/tools/mototaxi-admin).
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:?usage: bench-street-import.sh N [postgresql]}"
admin="${ADMIN:-build/tools/mototaxi-admin}"
work="$(mktemp -d)"
chmod 755 "$work"
cleanup() {
    if [ -d "$work/cluster" ]; then bash scripts/pg-cluster.sh stop "$work/cluster" >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
demo=(--customers 200 --orders 200 --streets 2000)
if [ "${2:-}" = postgresql ]; then
    mkdir "$work/cluster"
    bash scripts/pg-cluster.sh start "$work/cluster" >/dev/null
    db="$work/cluster/bench.ini"
    sed 's/^DataBase=.*/DataBase=MotoTaxi/' "$work/cluster/admin.ini" >"$db"
    "$admin" server install "$db" >/dev/null
else
    db="$work/demo.db"
fi
"$admin" demo "$db" "${demo[@]}" >/dev/null
# Forty neighbourhoods of the run's own beside the demo's, for the streets to go into.
awk 'BEGIN { print "BAIRRO;PONTO"; for (b = 1; b <= 40; b++) printf "SETOR %02d;P%02d\n", b, b }' >"$work/bairros.csv"
"$admin" import bairros "$db" "$work/bairros.csv" --apply >/dev/null
awk -v n="$n" 'BEGIN {
        print "LOGRADOURO;NOME_LOGRADOURO;BAIRRO;CIDADE;UF;CEP"
        for (i = 1; i <= n; i++) printf "RUA;IMPORTADA %06d;SETOR %02d;SALVADOR;BA;40%03d-%03d\n", i, i % 40 + 1, i % 1000, i % 997
    }' >"$work/ruas.csv"
echo "mototaxi-admin import logradouros ($n streets, ${2:-embedded file}):"
start=$(date +%s.%N)
"$admin" import logradouros "$db" "$work/ruas.csv" --apply | tail -2
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$n" 'BEGIN { printf "figure street_import_%d_s %.2f s\n", n, e - s }'
