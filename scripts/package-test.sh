#!/usr/bin/env bash
# CI: builds the Debian package twice, in two trees, and requires the two to be identical; checks
# what it holds, what it declares and how its programs were hardened; then installs it and sets an
# office up with the administrator's guide's install block, run as written (an operator account "ana" of its
# own), and runs both programs from their installed places as that operator; and removes it all
# again, also when a step fails.
#
# The program takes no arguments and reads no environment of its own, so it is run as an operator
# would: with no settings file of her own (HOME is a temporary folder here), the office's
# /etc/mototaxi/mototaxi.ini, and a working folder without "RELATORIOS". Offscreen it must still be
# waiting at its login after a few seconds; under Xvfb, xdotool logs in and prints the day's cash
# report, whose preview proves the report project came from /usr/share/mototaxi.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
started=$(date +%s)
operator=ana

# The office's places the install block writes: a machine that has them already is not one to
# try it on.
for place in /srv/mototaxi /etc/mototaxi/mototaxi.ini /usr/bin/mototaxi.ini; do
    [ ! -e "$place" ] || { echo "package test: $place is already there; run it on a machine without" >&2; exit 1; }
done

tree="${1:-build-package}"
deb=$(bash scripts/package.sh "$tree" | tail -n 1)
rm -rf "$tree-again"  # built from nothing, each time
again=$(bash scripts/package.sh "$tree-again" | tail -n 1)
built=$(date +%s)

tmp=$(mktemp -d)
chmod 755 "$tmp"
made_user=false
had_group=false; getent group mototaxi >/dev/null && had_group=true
cleanup() {
    local status=$?
    if [ "$(dpkg-query -W -f='${Status}' mototaxi 2>/dev/null)" = "install ok installed" ]; then
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq mototaxi >/dev/null
    fi
    $SUDO rm -rf /srv/mototaxi /etc/mototaxi /usr/bin/mototaxi.ini
    if $made_user; then $SUDO userdel "$operator" || true; fi
    if ! $had_group && getent group mototaxi >/dev/null; then $SUDO delgroup --quiet mototaxi || true; fi
    rm -rf "$tmp"
    [ $status -eq 0 ] || echo "package test FAILED" >&2
    exit $status
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# Reproducible: the second tree's package is the first's, byte for byte.
if ! cmp -s "$deb" "$again"; then
    for d in "$deb" "$again"; do
        mkdir -p "$tmp/$(basename "$(dirname "$(dirname "$d")")")"
        dpkg-deb -R "$d" "$tmp/$(basename "$(dirname "$(dirname "$d")")")"
    done
    diff -r "$tmp/$(basename "$tree")" "$tmp/$(basename "$tree")-again" >&2 || true
    fail "two builds of the same sources gave different packages: $deb $again"
fi

# What the package holds: the programs, every report project, the template, menu entry, icon,
# manual pages and Debian documents, and nothing else (no tests, no libraries, no benchmarks).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | sort >"$tmp/files"
{
    printf '%s\n' /usr/bin/mototaxi /usr/bin/mototaxi-admin /usr/share/mototaxi/modelo.doc /usr/share/mototaxi/operador.md \
        /usr/share/applications/mototaxi.desktop /usr/share/icons/hicolor/scalable/apps/mototaxi.svg \
        /usr/share/man/man1/mototaxi.1.gz /usr/share/man/man1/mototaxi-admin.1.gz \
        /usr/share/doc/mototaxi/copyright /usr/share/doc/mototaxi/changelog.gz
    for f in RELATORIOS/*; do echo "/usr/share/mototaxi/$f"; done
} | sort >"$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" || fail "the package's files differ from the expected ones (- expected, + found)"

# The distribution's hardening: every source compiled with _FORTIFY_SOURCE and the stack
# protector (mototaxi itself makes no call the C library fortifies; mototaxi-admin does), and both
# programs' relocations read-only and bound at start-up.
bad=$(awk '/"command":/ && !(/-D_FORTIFY_SOURCE=2/ && /-fstack-protector-strong/) { n++ } END { print n + 0 }' \
      "$tree/compile_commands.json")
[ "$bad" = 0 ] || fail "$bad sources of the package compiled without _FORTIFY_SOURCE or the stack protector"
mkdir -p "$tmp/unpacked"
dpkg-deb -x "$deb" "$tmp/unpacked"
# (grep reads all of readelf's output: with -q it would stop early, and pipefail see readelf killed.)
for exe in "$tmp/unpacked/usr/bin/mototaxi" "$tmp/unpacked/usr/bin/mototaxi-admin"; do
    readelf -lW "$exe" | grep -c GNU_RELRO >/dev/null || fail "$(basename "$exe") is linked without -z relro"
    readelf -dW "$exe" | grep -Ec 'BIND_NOW|FLAGS.*NOW' >/dev/null || fail "$(basename "$exe") is linked without -z now"
    readelf --dyn-syms -W "$exe" | grep -c __stack_chk_fail >/dev/null ||
        fail "$(basename "$exe") is built without the stack protector"
done
readelf --dyn-syms -W "$tmp/unpacked/usr/bin/mototaxi-admin" | grep -c __fprintf_chk >/dev/null ||
    fail "mototaxi-admin calls no fortified function"

# The operator's account, made here when the machine has none of that name.
if ! id -u "$operator" >/dev/null 2>&1; then
    $SUDO useradd --home-dir "$tmp/$operator" --create-home --shell /bin/sh "$operator"
    made_user=true
fi

# The administrator's guide's install block, as written but for the package's file name; the
# administrator's password on standard input.
awk '/<!-- testado: pacote/ { found = 1; next } found && /^```sh/ { inside = 1; next }
     inside && /^```/ { exit } inside' docs/administracao.md >"$tmp/install.sh"
grep -q 'mototaxi-admin init' "$tmp/install.sh" || fail "no install block in docs/administracao.md"
sed -i "s|\./mototaxi_[^ ]*\.deb|./$(basename "$deb")|" "$tmp/install.sh"
(cd "$(dirname "$deb")" && printf 'ci-senha\n' | DEBIAN_FRONTEND=noninteractive $SUDO bash -euo pipefail "$tmp/install.sh") \
    >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "the guide's install block failed"; }
[ -x /usr/bin/mototaxi ] && [ -x /usr/bin/mototaxi-admin ] || fail "the programs are not in /usr/bin"

# The folder and the file are the group's to read and write, and nobody else's.
[ "$(stat -c '%a %G' /srv/mototaxi)" = "2770 mototaxi" ] || fail "/srv/mototaxi is $(stat -c '%a %U:%G' /srv/mototaxi)"
[ "$(stat -c '%a %G' /srv/mototaxi/mototaxi.db)" = "660 mototaxi" ] ||
    fail "the database is $(stat -c '%a %U:%G' /srv/mototaxi/mototaxi.db)"
! $SUDO runuser -u nobody -- test -r /srv/mototaxi/mototaxi.db || fail "a user outside the group reads the database"
as_operator() { $SUDO runuser -u "$operator" -- env HOME="$tmp/$operator" XDG_CONFIG_HOME= "$@"; }
printf 'ana-senha\n' | as_operator /usr/bin/mototaxi-admin user add /srv/mototaxi/mototaxi.db ANA 1 >/dev/null ||
    fail "the operator $operator cannot write the database"
[ "$(stat -c '%a %G' /srv/mototaxi/mototaxi.db-shm 2>/dev/null || stat -c '%a %G' /srv/mototaxi/mototaxi.db)" = "660 mototaxi" ] ||
    fail "a file beside the database is not the group's: $(ls -l /srv/mototaxi)"

# Every library the programs link and every plug-in they load at run time belongs to a declared
# dependency: the X11 platform and the ODBC driver of Qt; FreeTDS to a recommended one.
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g')
# The package owning a file, by its path or its target, with or without /usr (merged /usr).
owner() {
    local path candidate found
    for path in "$1" "$(readlink -f "$1")"; do
        for candidate in "$path" "${path#/usr}"; do
            found=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
            [ -n "$found" ] && { echo "$found"; return 0; }
        done
    done
}
needed=()
for exe in /usr/bin/mototaxi /usr/bin/mototaxi-admin; do
    for lib in $(objdump -p "$exe" | awk '/NEEDED/ { print $2 }'); do
        needed+=("$(ldconfig -p | awk -v l="$lib" '$1 == l && !found { print $NF; found = 1 }')")
    done
done
multiarch=$(gcc -print-multiarch)
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo "/usr/lib/$multiarch/qt6/plugins")
needed+=("$plugins/platforms/libqxcb.so" "$plugins/sqldrivers/libqsqlodbc.so")
for file in "${needed[@]}"; do
    [ -n "$file" ] && [ -e "$file" ] || fail "a library or plug-in the program uses is not installed: '$file'"
    pkg=$(owner "$file")
    [ -n "$pkg" ] || fail "no package holds $file"
    grep -qx "$pkg" <<<"$depends" || fail "$file belongs to $pkg, which the package does not depend on"
done

# FreeTDS is recommended, not required: an office on SQLite goes without it.
! grep -qx tdsodbc <<<"$depends" || fail "the package depends on tdsodbc"
dpkg-deb -f "$deb" Recommends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -cx tdsodbc >/dev/null ||
    fail "the package does not recommend tdsodbc"
[ "$(owner "/usr/lib/$multiarch/odbc/libtdsodbc.so")" = tdsodbc ] || fail "FreeTDS's driver is not tdsodbc's"

# A settings file beside the installed program is never read: this one would fail the login.
printf '[MSSQLConnection]\nDriverName=SQLite\nDataBase=/nonexistent/mototaxi.db\n' | $SUDO tee /usr/bin/mototaxi.ini >/dev/null

mkdir -p "$tmp/work"
chown "$operator" "$tmp/work"
cd "$tmp/work"

# Offscreen: still at its login after five seconds (an early end or a crash fails).
rc=0
as_operator QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/mototaxi >"$tmp/offscreen.log" 2>&1 || rc=$?
[ $rc -eq 124 ] || { cat "$tmp/offscreen.log" >&2; fail "mototaxi ended by itself offscreen (status $rc)"; }

# Under Xvfb, as the operator: log in, C&aixa > &Dia, and wait for the maximised preview "Caixa".
drive="$tmp/$operator/drive"
mkdir -p "$drive"
cp "$root/scripts/package-drive.sh" "$drive/"
chown -R "$operator" "$drive"
as_operator tmp="$drive" screenshot="$drive/failure.png" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$drive/package-drive.sh" ||
    { cp "$drive/failure.png" "$root/$tree/package/" 2>/dev/null || true
      fail "the installed program did not show the day's cash report"; }

echo "package test passed in $(($(date +%s) - started)) s ($((built - started)) s to build the package twice): $(basename "$deb")"
