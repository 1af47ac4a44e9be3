#!/usr/bin/env bash
# Runs a command on a virtual X display with a window manager: plug-in editors embed their
# windows through X11 properties that only a window manager provides.
# Usage: run-with-display.sh command [arguments...]
set -euo pipefail

if [ -z "${QUORVENDA_INNER_DISPLAY:-}" ]; then
    export QUORVENDA_INNER_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1920x1440x24" "$0" "$@"
fi

twm -f "$(dirname "$0")/twmrc" >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT

# Give the window manager a moment to take over the root window.
sleep 1
kill -0 "$wm" 2>/dev/null || { echo "the window manager did not start" >&2; exit 1; }

"$@"
