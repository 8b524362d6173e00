#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file where expected, the desktop entry and the
# AppStream file valid, icons in their sizes, man pages that match --help, the server's unit and sample
# accounts usable, and an installed client that keeps its data in the XDG folder, never beside itself.
#
# Usage: install_tree.sh BUILD-DIR SOURCE-DIR VERSION
set -euo pipefail
build="$1" source="$2" version="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.sh"

work="$(mktemp -d)"
server_pid=""
client_pid=""
cleanup() {
    [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
    [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/prefix"
id=fr.orbelia.Orbelia

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
check_file_list "$prefix" "$here/expected-files.txt"
[[ -x "$prefix/bin/orbelia" && -x "$prefix/bin/orbelia-server" ]] || fail "the programs are not executable"

# Desktop entry and AppStream file: the validators of the desktop, and one id everywhere.
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate complains: $out"
note "desktop-file-validate: no remark"
out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
grep -E '^[EW]:' <<<"$out" && fail "appstreamcli validate reports errors or warnings"
note "appstreamcli validate --no-net: $(tail -n1 <<<"$out")"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=orbelia" "$desktop" || fail "the desktop entry does not start orbelia"
grep -qx "Categories=Network;Chat;InstantMessaging;" "$desktop" || fail "categories of the desktop entry"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "AppStream launchable"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream releases do not list $version"

# One PNG per size of the icon theme, of that size, drawn from the installed SVG.
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
cmp -s "$source/data/icons/$id.svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "scalable icon"
note "icons: the SVG and PNGs of 16 to 256 pixels"

check_program_info "$prefix/bin" "$version"
check_man_matches_help "$prefix/bin/orbelia" "$prefix/share/man/man1/orbelia.1.gz"
check_man_matches_help "$prefix/bin/orbelia-server" "$prefix/share/man/man1/orbelia-server.1.gz"
check_unit "$prefix/lib/systemd/system/orbelia-server.service" "$prefix/bin/orbelia-server"

# The sample accounts file is one the installed server accepts.
exec {ports}< <(exec "$prefix/bin/orbelia-server" --accounts "$prefix/share/doc/orbelia/examples/accounts.ini" \
    --http-port 0 --chat-port 0 --maker-port 0 --bots 0 2>"$work/server.log")
server_pid=$!
read -r -t 30 -u "$ports" line || { cat "$work/server.log"; fail "the server did not start with the sample accounts"; }
[[ "$line" == "orbelia-server: http "* ]] || fail "unexpected first line of the server: $line"
grep -q "3 account(s)" "$work/server.log" || { cat "$work/server.log"; fail "the sample should hold 3 accounts"; }
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
exec {ports}<&-
note "orbelia-server starts with the sample accounts file"

# An installed client in a prefix its user cannot write keeps its data in $XDG_DATA_HOME/orbelia
# and writes nothing next to itself. As root every folder is writable, so the client then runs as
# an unprivileged user.
chmod -R a-w "$prefix"
chmod 755 "$work"
runner=()
if [[ "$(id -u)" -eq 0 ]]; then
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
for d in home xdg-data xdg-config xdg-cache runtime; do
    mkdir -m 700 "$work/$d"
    if [[ "$(id -u)" -eq 0 ]]; then
        chown 65534:65534 "$work/$d"
    fi
done
"${runner[@]}" test -x "$prefix/bin/orbelia" -a -w "$work/xdg-data" ||
    fail "the unprivileged user cannot run the installed client from $prefix (setpriv, or TMPDIR not reachable)"
before="$(cd "$prefix" && find . -printf '%P %s %T@\n' | LC_ALL=C sort)"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config" \
    XDG_CACHE_HOME="$work/xdg-cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    QTWEBENGINE_DISABLE_SANDBOX=1 ASAN_OPTIONS=detect_leaks=0 \
    "${runner[@]}" "$prefix/bin/orbelia" >"$work/client.log" 2>&1 &
client_pid=$!
data="$work/xdg-data/orbelia"
# The start-up creates the list files last among what this test looks for.
deadline=$((SECONDS + 60))
until [[ -f "$data/NOTIFY.QEL" && -f "$data/AntiSpam.QEL" && -d "$data/logs" ]]; do
    kill -0 "$client_pid" 2>/dev/null || { cat "$work/client.log"; fail "the installed client ended at start-up"; }
    ((SECONDS < deadline)) || { cat "$work/client.log"; fail "no data folder in $data after 60 s"; }
    sleep 0.2
done
kill -0 "$client_pid" 2>/dev/null || { cat "$work/client.log"; fail "the installed client ended at start-up"; }
kill "$client_pid"
wait "$client_pid" 2>/dev/null || true
client_pid=""
after="$(cd "$prefix" && find . -printf '%P %s %T@\n' | LC_ALL=C sort)"
[[ "$before" == "$after" ]] || fail "the client changed its install prefix: $(diff <(echo "$before") <(echo "$after"))"
note "the installed client keeps its data in \$XDG_DATA_HOME/orbelia ($(ls "$data" | wc -l) entries) and wrote nothing in its prefix"
echo "PASS"
