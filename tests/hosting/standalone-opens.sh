#!/usr/bin/env bash
# Starts the Standalone (on the display run-with-display.sh provides) with throw-away settings,
# waits until its window shows, and fails if it exits or never shows a window.
# Usage: standalone-opens.sh path/to/Quorvenda
set -euo pipefail

binary="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share"
export QUORVENDA_SYSTEM_ROOT="$root/system"
mkdir -p "$HOME" "$QUORVENDA_SYSTEM_ROOT/var/lib/Tarnwick"

# An update check done just now keeps the editor's menu bar off the network.
cat > "$QUORVENDA_SYSTEM_ROOT/var/lib/Tarnwick/quorvendaplugin.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="lastupdatecheck" val="$(date '+%Y-%m-%d %H:%M:%S')"/>
  <VALUE name="lastversion" val="2.8"/>
</PROPERTIES>
XML

"$binary" &
app=$!

# Polled with a deadline: a busy machine can take many seconds to start it and map its window.
shown=false
for _ in $(seq 600); do
    if ! kill -0 "$app" 2>/dev/null; then
        wait "$app" || true
        echo "the Standalone exited before its window showed" >&2
        exit 1
    fi
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Quorvenda": \("Quorvenda"/ { print $1; exit }')
    if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        shown=true
        break
    fi
    sleep 0.1
done

if [ "$shown" != true ]; then
    kill "$app" 2>/dev/null || true
    echo "the Standalone showed no window within 60 s" >&2
    exit 1
fi

# Still running once its window, and with it the editor, is up.
if ! kill -0 "$app" 2>/dev/null; then
    wait "$app" || true
    echo "the Standalone exited while its editor was open" >&2
    exit 1
fi

kill "$app"
wait "$app" 2>/dev/null || true
echo "the Standalone ran with its editor open"
