#!/usr/bin/env bash
# CI: builds the Debian package, checks what it holds and what it declares, installs it with apt
# as an office would, runs both programs from their installed places, and removes it again, also
# when a step fails.
#
# The program takes no arguments and reads no environment of its own, so it is run as a user
# would: with a settings file in ~/.config/zelvora (HOME is a temporary folder here) and a
# working folder without "RELATORIOS". Offscreen it must still be waiting at its login after a few
# seconds; under Xvfb, xdotool logs in and prints the day's cash report, whose preview proves the
# report project came from /usr/share/mototaxi.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
started=$(date +%s)

deb=$(bash scripts/package.sh "${1:-build}" | tail -n 1)
deb=$(realpath "$deb")

tmp=$(mktemp -d)
cleanup() {
    local status=$?
    if [ "$(dpkg-query -W -f='${Status}' mototaxi 2>/dev/null)" = "install ok installed" ]; then
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq mototaxi >/dev/null
    fi
    rm -rf "$tmp"
    [ $status -eq 0 ] || echo "package test FAILED" >&2
    exit $status
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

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

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$deb" >/dev/null
[ -x /usr/bin/mototaxi ] && [ -x /usr/bin/mototaxi-admin ] || fail "the programs are not in /usr/bin"

# Every library the programs link and every plug-in they load at run time belongs to a declared
# dependency: the X11 platform, the ODBC driver of Qt and FreeTDS.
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
needed+=("$plugins/platforms/libqxcb.so" "$plugins/sqldrivers/libqsqlodbc.so" "/usr/lib/$multiarch/odbc/libtdsodbc.so")
for file in "${needed[@]}"; do
    [ -n "$file" ] && [ -e "$file" ] || fail "a library or plug-in the program uses is not installed: '$file'"
    pkg=$(owner "$file")
    [ -n "$pkg" ] || fail "no package holds $file"
    grep -qx "$pkg" <<<"$depends" || fail "$file belongs to $pkg, which the package does not depend on"
done

# A database made by the installed tool, with an administrator.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
mkdir -p "$XDG_CONFIG_HOME/zelvora" "$tmp/work"
/usr/bin/mototaxi-admin init "$tmp/mototaxi.db" >/dev/null
printf 'ci-senha\n' | /usr/bin/mototaxi-admin user add "$tmp/mototaxi.db" CI 3 >/dev/null
printf '[MSSQLConnection]\nDriverName=SQLite\nDataBase=%s\n' "$tmp/mototaxi.db" >"$XDG_CONFIG_HOME/zelvora/mototaxi.ini"
cd "$tmp/work"

# Offscreen: still at its login after five seconds (an early end or a crash fails).
rc=0
QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/mototaxi >"$tmp/offscreen.log" 2>&1 || rc=$?
[ $rc -eq 124 ] || { cat "$tmp/offscreen.log" >&2; fail "mototaxi ended by itself offscreen (status $rc)"; }

# Under Xvfb: log in, C&aixa > &Dia, and wait for the maximised preview "Caixa".
export root tmp screenshot="$root/${1:-build}/package/failure.png"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$root/scripts/package-drive.sh" \
    || fail "the installed program did not show the day's cash report"

echo "package test passed in $(($(date +%s) - started)) s: $(basename "$deb")"
