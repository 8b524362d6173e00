#!/usr/bin/env bash
# The Debian package made by CPack from the programs already built: its control fields, its files,
# the programs run from a `dpkg -x` root, and lintian when it is installed.
#
# Usage: debian_package.sh BUILD-DIR VERSION
set -euo pipefail
build="$1" version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/common.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# CPack installs the build folder's programs into its own staging folder: nothing is compiled.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/orbelia_"$version"_*.deb)
[[ -f "${debs[0]}" ]] || { cat "$work/cpack.log"; fail "no orbelia_${version}_*.deb made"; }
deb="${debs[0]}"
note "$(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == orbelia ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Section)" == net ]] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n "$(field Description | sed -n 2p)" ]] || fail "the package has no long description"
# The dependencies come from the libraries the programs link (dpkg-shlibdeps), with their versions.
depends="$(field Depends)"
for lib in libc6 libqt6core6 libqt6widgets6 libqt6network6 libqt6webenginewidgets6 libqt6svg6; do
    grep -qE "(^|, )$lib \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
note "Depends: $depends"
# What no library names: the keyring's library, opened at run time, and the French dictionary.
grep -qE "(^|, )libsecret-1-0(,|$| )" <<<"$depends" || fail "Depends lacks libsecret-1-0: $depends"
recommends="$(field Recommends)"
grep -qE "(^|, )hunspell-fr(,|$| )" <<<"$recommends" || fail "Recommends lacks hunspell-fr: $recommends"
note "Recommends: $recommends"

# The same files as `cmake --install`, under /usr.
mkdir "$work/root"
dpkg -x "$deb" "$work/root"
check_file_list "$work/root/usr" "$here/expected-files.txt"
[[ -z "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ]] || fail "files outside /usr in the package"
for program in orbelia orbelia-server; do
    file -b "$work/root/usr/bin/$program" | grep -q ", stripped" || fail "$program is not stripped"
done
check_program_info "$work/root/usr/bin" "$version"
grep -q "^ExecStart=/usr/bin/orbelia-server " "$work/root/usr/lib/systemd/system/orbelia-server.service" ||
    fail "the packaged unit does not start /usr/bin/orbelia-server"

if command -v lintian >/dev/null 2>&1; then
    # Lintian warns when run as root; that remark is not about the package.
    out="$(lintian --fail-on error "$deb" 2>&1)" || { echo "$out"; fail "lintian reports errors"; }
    out="$(grep -v 'running with root privileges' <<<"$out" || true)"
    note "lintian: ${out:-no error, no warning}"
else
    note "lintian is not installed: the package was not checked by lintian (SKIPPED)"
fi
echo "PASS"
