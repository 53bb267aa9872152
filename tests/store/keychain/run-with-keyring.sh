#!/bin/sh
# Runs a test on its own D-Bus session with a fresh gnome-keyring, unlocked, whose files live in
# a temporary directory. gnome-keyring creates no login keyring for an empty password, so a
# throwaway password of this test keyring is used. Without the tools the test runs as it is (its
# keychain cases then skip).
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
    exec "$@"
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
mkdir -p "$dir/data" "$dir/config" "$dir/cache" "$dir/runtime"
chmod 700 "$dir/runtime"
export XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    XDG_RUNTIME_DIR="$dir/runtime"
dbus-run-session -- sh -c '
    printf %s kelvra-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    "$@"' sh "$@"
