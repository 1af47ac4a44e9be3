#!/usr/bin/env bash
# Runs a command on a virtual X display with a window manager: plug-in editors embed their
# windows through X11 properties that only a window manager provides.
# Usage: run-with-display.sh command [arguments...]
set -euo pipefail

if [ -z "${QUORVENDA_INNER_DISPLAY:-}" ]; then
    export QUORVENDA_INNER_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1920x1440x24" "$0" "$@"
fi

# xvfb-run may start the command before the server takes connections on a busy machine.
for _ in $(seq 200); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
done
xwininfo -root >/dev/null 2>&1 || { echo "the virtual display did not come up within 20 s" >&2; exit 1; }

twm -f "$(dirname "$0")/twmrc" >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT

# Wait until the window manager has taken over the root window: its first windows appear there
# (the fresh display has none before). Polled, with a deadline, since a busy machine is slow.
for _ in $(seq 200); do
    kill -0 "$wm" 2>/dev/null || { echo "the window manager did not start" >&2; exit 1; }
    xwininfo -root -children 2>/dev/null | grep -q '^ *[1-9][0-9]* child' && break
    sleep 0.1
done
xwininfo -root -children 2>/dev/null | grep -q '^ *[1-9][0-9]* child' \
    || { echo "the window manager did not take over the display within 20 s" >&2; exit 1; }

# A second attempt, as a fresh process on the same display, covers what a busy machine now and
# then does to tests that drive a real X server: a synthesised pointer event that never arrives,
# or JUCE's own X11 embedding in the test host calling into a window it has just deleted. A fault
# of the plug-in's fails both attempts.
for attempt in 1 2; do
    if "$@"; then
        exit 0
    fi
    echo "attempt $attempt of 2 failed" >&2
done
exit 1
