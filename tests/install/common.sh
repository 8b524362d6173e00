# Checks shared by the install and package tests (sourced, not run).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

note() {
    echo "-- $*"
}

# The files under ROOT (a prefix), one relative path a line, sorted.
installed_files() {
    (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

# Every expected file is installed and nothing else is.
check_file_list() { # ROOT EXPECTED-LIST
    local got
    got="$(installed_files "$1")"
    if ! diff -u "$2" - <<<"$got"; then
        fail "the installed files under $1 differ from $2 (- expected, + installed)"
    fi
    note "$(wc -l <<<"$got") files where expected"
}

# Runs a program with no display at all: --help and --version must not need one.
run_without_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"
}

# --version and --help of both programs: French texts on stdout, status 0, without a display.
check_program_info() { # BINDIR VERSION
    local bindir="$1" version="$2" out
    out="$(run_without_display "$bindir/orbelia" --version)" || fail "orbelia --version failed"
    [[ "$(head -n1 <<<"$out")" == "orbelia $version" ]] || fail "orbelia --version printed: $out"
    out="$(run_without_display "$bindir/orbelia" --help)" || fail "orbelia --help failed"
    grep -q -- "affiche cette aide et quitte" <<<"$out" || fail "orbelia --help is not the French help: $out"
    out="$(run_without_display "$bindir/orbelia-server" --version)" || fail "orbelia-server --version failed"
    [[ "$(head -n1 <<<"$out")" == "orbelia-server $version" ]] || fail "orbelia-server --version printed: $out"
    out="$(run_without_display "$bindir/orbelia-server" --help)" || fail "orbelia-server --help failed"
    grep -q -- "--accounts FICHIER" <<<"$out" || fail "orbelia-server --help does not list its options: $out"
    note "orbelia and orbelia-server answer --version ($version) and --help without a display"
}

# The long options a text names (--word), sorted and unique.
long_options() {
    grep -o -- '--[a-z][a-z-]*[a-z]' | LC_ALL=C sort -u
}

# The man page describes every option of --help, and --help every option of the man page's OPTIONS.
check_man_matches_help() { # PROGRAM MANPAGE.gz
    local program="$1" page="$2" from_help from_man
    from_help="$(run_without_display "$program" --help | long_options)"
    # The options the items of the OPTIONS section describe: the tag line after each .TP (the texts
    # may name other options in passing).
    from_man="$(zcat "$page" | sed 's/\\-/-/g' | sed -n '/^\.SH OPTIONS/,/^\.SH /p' |
        awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' | long_options)"
    if ! diff -u <(echo "$from_help") <(echo "$from_man"); then
        fail "$(basename "$page"): options differ from $(basename "$program") --help (- help, + man page)"
    fi
    if command -v man >/dev/null 2>&1; then
        local warnings
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
        [[ -z "$warnings" ]] || fail "$(basename "$page") has formatting warnings: $warnings"
    else
        note "man is not installed: formatting of $(basename "$page") not checked"
    fi
    note "$(basename "$page") describes the $(wc -l <<<"$from_help") options of --help"
}

# The server's unit starts the installed server and passes systemd's own checks when it is there.
check_unit() { # UNIT EXPECTED-SERVER-PATH
    local unit="$1" server="$2"
    grep -q "^ExecStart=$server --accounts %d/accounts --state-dir %S/orbelia-server " "$unit" ||
        fail "$unit does not start $server: $(grep ExecStart "$unit")"
    for key in DynamicUser=yes StateDirectory=orbelia-server LoadCredential=accounts:/etc/orbelia-server/accounts.ini \
        NoNewPrivileges=yes ProtectSystem=strict ProtectHome=yes PrivateDevices=yes CapabilityBoundingSet=; do
        grep -qx "$key" "$unit" || fail "$unit lacks $key"
    done
    if command -v systemd-analyze >/dev/null 2>&1; then
        local out
        out="$(systemd-analyze verify --man=no "$unit" 2>&1)" || fail "systemd-analyze verify: $out"
        [[ -z "$out" ]] || fail "systemd-analyze verify complains: $out"
        # The exposure score (0 safe .. 10 unprotected) must stay low.
        out="$(systemd-analyze security --offline=yes --threshold=20 --no-pager "$unit" 2>&1)" ||
            fail "the unit's hardening fell: $(tail -n1 <<<"$out")"
        note "$(basename "$unit"): systemd-analyze verify clean; $(tail -n1 <<<"$out" | sed 's/→ //')"
    else
        note "systemd-analyze is not installed: the unit was checked by its keys only"
    fi
}
