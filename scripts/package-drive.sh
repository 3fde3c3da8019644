#!/usr/bin/env bash
# Run by package-test.sh inside xvfb-run: starts the installed program, logs in with xdotool as
# the administrator the guide's install block made, prints the day's cash report ("C&aixa" > "&Dia") and waits for its
# maximised preview. The program is ended afterwards, also on failure.
set -euo pipefail
: "${tmp:?}"
/usr/bin/mototaxi >"$tmp/x11.log" 2>&1 &
pid=$!
finish() {
    local status=$?
    # What the screen showed when it went wrong, for the CI log's artefacts.
    [ $status -eq 0 ] || [ -z "${screenshot:-}" ] || import -window root "$screenshot" 2>/dev/null || true
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    exit $status
}
trap finish EXIT

# The first visible window whose title matches, within the seconds given.
window() {
    local deadline=$(($(date +%s) + $2)) id
    while [ "$(date +%s)" -lt "$deadline" ]; do
        kill -0 $pid 2>/dev/null || { echo "mototaxi ended:" >&2; cat "$tmp/x11.log" >&2; return 1; }
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    echo "no window '$1' after $2 s" >&2
    return 1
}

login=$(window '^Login$' 60)
xdotool windowfocus --sync "$login"
xdotool type --delay 20 ADMIN
xdotool key Tab
xdotool type --delay 20 ci-senha
xdotool key alt+o
xdotool windowfocus --sync "$(window '^Zelvora Moto T[^ ]*xi$' 30)"   # "Seja bem vindo"
xdotool key Return
main=$(window '^Zelvora Moto T[^ ]*xi 24 hs:' 30)

# The maximised preview "Caixa" (the status window before it has the same title), within the
# seconds given.
preview() {
    local deadline=$(($(date +%s) + $1)) id width
    while [ "$(date +%s)" -lt "$deadline" ]; do
        for id in $(xdotool search --onlyvisible --name '^Caixa$' 2>/dev/null || true); do
            width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
            if [ "${width:-0}" -ge 1000 ]; then
                echo "preview \"Caixa\" shown, $width px wide"
                return 0
            fi
        done
        kill -0 $pid 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# F10 opens the menu bar's first menu as one more visible window; five steps right is "C&aixa"
# (Alt+A belongs to the main window's "&Alterar"). Without a window manager the first key the main
# window gets may be lost, so the menu is asked for until it shows.
xdotool windowfocus --sync "$main"
shown() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
before=$(shown)
for attempt in 1 2 3 4 5; do
    xdotool key F10
    sleep 0.5
    [ "$(shown)" -gt "$before" ] && break
done
xdotool key Right Right Right Right Right
sleep 0.3
xdotool key d
preview 60 && exit 0
echo "no report preview; windows shown:" >&2
xdotool search --onlyvisible --name '.' getwindowname %@ >&2 || true
exit 1
