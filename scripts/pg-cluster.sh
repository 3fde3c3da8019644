#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests and benchmarks, in a folder of its own.
#
#   pg-cluster.sh start DIR   creates DIR/data, starts the server on 127.0.0.1 at a free port and
#                             writes DIR/admin.ini (a login that may create databases) for it;
#                             its TLS certificate is MOTOTAXI_PG_TLS_DIR/server.crt when set
#   pg-cluster.sh restart DIR stops the server at once, as a crash would (no shutdown
#                             checkpoint; the seats' connections simply drop), and starts it again
#   pg-cluster.sh stop DIR    stops the server; DIR stays for the caller to remove
#
# The server refuses to run as root, so as root the cluster belongs to the system user
# mototaxi-pg, created when missing. It listens on 127.0.0.1 only, never on a public address.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
if [ -z "$action" ] || [ -z "$dir" ]; then
    echo "usage: $0 start|restart|stop DIR" >&2
    exit 2
fi

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "pg-cluster: PostgreSQL's server programs are not installed (scripts/install-deps.sh --tests)" >&2
    exit 1
fi

# ss finds a free port (iproute2).
if ! command -v ss >/dev/null 2>&1; then
    echo "pg-cluster: ss is not installed (iproute2; scripts/install-deps.sh --tests)" >&2
    exit 1
fi

owner="$(id -un)"
as_owner() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
    owner=mototaxi-pg
    id -u "$owner" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$owner"
    as_owner() { runuser -u "$owner" -- "$@"; }
fi

case "$action" in
start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    chmod 755 "$dir"
    data="$dir/data"
    mkdir -p "$data" "$dir/run"
    chown "$owner" "$data" "$dir/run"
    chmod 700 "$data"
    password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
    pwfile="$dir/run/pw"
    (umask 077; printf '%s\n' "$password" >"$pwfile")
    chown "$owner" "$pwfile"
    # C ordering (byte order, as the embedded database sorts) with a UTF-8 character type, so that
    # upper, lower and case-insensitive comparisons know accented letters.
    as_owner "$bindir/initdb" --pgdata="$data" --username=mototaxi_admin --pwfile="$pwfile" \
        --auth=scram-sha-256 --encoding=UTF8 --lc-collate=C --lc-ctype=C.UTF-8 >"$dir/initdb.log"
    rm -f "$pwfile"
    # TLS offered, as a company's server does: the program takes it whenever it is there. A test
    # of certificate checks names the office's server certificate and key in MOTOTAXI_PG_TLS_DIR.
    if [ -n "${MOTOTAXI_PG_TLS_DIR:-}" ]; then
        cp "$MOTOTAXI_PG_TLS_DIR/server.crt" "$MOTOTAXI_PG_TLS_DIR/server.key" "$data/"
    else
        openssl req -new -x509 -days 2 -nodes -subj "/CN=127.0.0.1" -keyout "$data/server.key" \
            -out "$data/server.crt" >/dev/null 2>&1
    fi
    chown "$owner" "$data/server.key" "$data/server.crt"
    chmod 600 "$data/server.key"
    cat >>"$data/postgresql.conf" <<CONF
ssl = on
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir/run'
max_connections = 200
shared_buffers = 256MB
fsync = off
full_page_writes = off
log_min_messages = warning
CONF
    # A free port: taken ones fail at start-up, and another is tried.
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        port=$((20000 + RANDOM % 30000))
        if ss -Htln "sport = :$port" | grep -q .; then continue; fi
        if as_owner "$bindir/pg_ctl" --pgdata="$data" --log="$dir/run/server.log" --wait --timeout=60 \
            --options="-p $port" start >/dev/null; then
            cat >"$dir/admin.ini" <<INI
[MSSQLConnection]
DriverName=PostgreSQL
HostName=127.0.0.1:$port
DataBase=postgres
User_Name=mototaxi_admin
Password=$password
INI
            chmod 600 "$dir/admin.ini"
            echo "$port" >"$dir/port"
            echo "PostgreSQL test server on 127.0.0.1:$port ($dir)"
            exit 0
        fi
        grep -q "already in use" "$dir/run/server.log" 2>/dev/null || break
    done
    echo "pg-cluster: the server did not start; its log:" >&2
    cat "$dir/run/server.log" >&2 || true
    exit 1
    ;;
stop)
    data="$(cd "$dir" && pwd)/data"
    if [ -f "$data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" --pgdata="$data" --mode=fast --wait stop >/dev/null ||
            as_owner "$bindir/pg_ctl" --pgdata="$data" --mode=immediate --wait stop >/dev/null || true
    fi
    ;;
restart)
    data="$(cd "$dir" && pwd)/data"
    as_owner "$bindir/pg_ctl" --pgdata="$data" --mode=immediate --wait stop >/dev/null
    as_owner "$bindir/pg_ctl" --pgdata="$data" --log="$(cd "$dir" && pwd)/run/server.log" --wait --timeout=60 \
        --options="-p $(cat "$dir/port")" start >/dev/null
    ;;
*)
    echo "usage: $0 start|restart|stop DIR" >&2
    exit 2
    ;;
esac
