#!/usr/bin/env bash
# Starts the standalone app under a virtual X server and checks that it puts
# a window titled "Tambrel" on the screen, then closes it.
set -euo pipefail
app="$1"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"

xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    "$0" >"$HOME/app.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 60); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"Tambrel\""; then
            geometry=$(xwininfo -root -tree | grep "\"Tambrel\"" | head -n 1)
            echo "window: $geometry"
            kill "$pid"; wait "$pid" 2>/dev/null || true
            exit 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the app exited before showing its window:"; cat "$HOME/app.log"; exit 1
        fi
        sleep 0.5
    done
    echo "no Tambrel window after 30 s"; cat "$HOME/app.log"; kill "$pid"; exit 1
' "$app"
