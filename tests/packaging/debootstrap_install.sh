#!/bin/sh
# Installs the Debian packages in a clean Debian 12 root (debootstrap --variant=minbase, Debian's
# archive only) the way a user does, with `apt-get install ./<package>.deb`, so that apt pulls the
# dependencies; then checks that `vantrel-cli --version` and `man vantrel-cli` work there, that
# the command-line package comes without Qt, that the dialog finds all its libraries, and that
# purging leaves none of the packages' files behind. Nothing here runs a command that sends to a
# camera network: the dialog broadcasts when it opens, so it is only started without a display.
#
# The root made by debootstrap and the downloaded archives are kept in <cache directory>, so that
# a second run copies the root (about a second) instead of making it again (a minute or more).
#
# Usage: debootstrap_install.sh <package directory> <version> <cache directory> <package names...>
# Needs root and the Debian archive ($VANTREL_DEBIAN_MIRROR, else http://deb.debian.org/debian);
# exit status 77 means one of them is missing and nothing was checked.
set -eu

usage="usage: debootstrap_install.sh <package directory> <version> <cache directory> <package names...>"
dir=${1:?$usage}
version=${2:?$usage}
cache=${3:?$usage}
shift 3
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
mirror=${VANTREL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=bookworm

skip() {
    echo "debootstrap_install: skipped: $*" >&2
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "needs root (debootstrap, chroot, mount)"
for tool in debootstrap wget unshare chroot; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool not found (packages debootstrap, util-linux)"
done
# The check runs in a mount namespace of its own, which cannot be made where / is no mount point
# (as in a plain chroot).
if ! failure=$(unshare --mount --propagation private true 2>&1); then
    skip "cannot make a mount namespace with unshare: $failure"
fi
wget -q -T 20 -t 2 -O /dev/null "$mirror/dists/$suite/InRelease" ||
    skip "the Debian archive at $mirror cannot be reached"

arch=$(dpkg --print-architecture)
for package in "$@"; do
    [ -f "$dir/${package}_${version}_${arch}.deb" ] || {
        echo "debootstrap_install: no $dir/${package}_${version}_${arch}.deb (make deb builds it)" >&2
        exit 1
    }
done

mkdir -p "$cache/archives"
cache=$(cd "$cache" && pwd)
base=$cache/$suite-minbase
# One run at a time uses the cache.
exec 9>"$cache/lock"
flock 9

started=$(date +%s)
if [ ! -f "$base.done" ]; then
    rm -rf --one-file-system "$base"
    echo "debootstrap_install: making a $suite root in $base"
    timeout 900 debootstrap --variant=minbase "$suite" "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
        tail -n 20 "$cache/debootstrap.log" >&2
        echo "debootstrap_install: debootstrap failed (log: $cache/debootstrap.log)" >&2
        exit 1
    }
    touch "$base.done"
    echo "debootstrap_install: root made in $(($(date +%s) - started)) s"
fi

root=$(mktemp -d "$cache/run.XXXXXX")
cleanup() {
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cat /etc/resolv.conf >"$root/etc/resolv.conf"
mkdir -p "$root/tmp/packages"
for package in "$@"; do
    cp "$dir/${package}_${version}_${arch}.deb" "$root/tmp/packages/"
done
# Archives from earlier runs spare the downloads; apt adds what it fetches, and they go back after.
find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp {} "$root/var/cache/apt/archives/" \;

# What runs inside the root, as root there.
cat >"$root/tmp/check.sh" <<'INSIDE'
set -eu
version=$1
shift
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
# Without recommends: the Depends alone must bring every library. unsafe-io spares dpkg its
# syncs in a root that is thrown away.
apt="timeout 300 apt-get -q -y --no-install-recommends -o APT::Keep-Downloaded-Packages=true
    -o Dpkg::Use-Pty=0 -o Dpkg::Options::=--force-unsafe-io"

started=$(date +%s)
step() {
    echo "debootstrap_install: $(($(date +%s) - started)) s: $*"
}
failures=0
fail() {
    echo "debootstrap_install: $*" >&2
    failures=$((failures + 1))
}
installed() {
    dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q "install ok installed"
}
has_package() {
    wanted=$1
    shift
    case " $* " in *" $wanted "*) return 0 ;; esac
    return 1
}

step "apt-get update"
$apt update >/dev/null

# The command-line tool alone first: apt resolves its dependencies, and none of them is Qt.
if has_package vantrel-cli "$@"; then
    step "installing vantrel-cli"
    $apt install ./tmp/packages/vantrel-cli_*.deb >/tmp/apt-cli.log 2>&1 || {
        cat /tmp/apt-cli.log >&2
        fail "apt-get install ./vantrel-cli_*.deb failed"
    }
    installed vantrel-cli || fail "vantrel-cli is not installed"
    if dpkg-query -W -f='${Package} ${Status}\n' 'libqt6*' 2>/dev/null | grep -q "install ok installed"; then
        fail "installing vantrel-cli brought Qt"
    fi
    output=$(vantrel-cli --version 2>&1) || fail "vantrel-cli --version failed: $output"
    case $output in
    *"$version"*) ;;
    *) fail "vantrel-cli --version does not say $version: $output" ;;
    esac
    [ -f /usr/share/bash-completion/completions/vantrel-cli ] || fail "no bash completion installed"
fi

if has_package vantrel "$@"; then
    step "installing vantrel"
    $apt install ./tmp/packages/*.deb >/tmp/apt-gui.log 2>&1 || {
        cat /tmp/apt-gui.log >&2
        fail "apt-get install ./vantrel_*.deb failed"
    }
    installed vantrel || fail "vantrel is not installed"
    missing=$(ldd /usr/bin/vantrel 2>&1 | grep "not found" || true)
    [ -z "$missing" ] || fail "vantrel lacks libraries: $missing"
    # Without a display the dialog says so and ends before it opens a socket; a network namespace
    # of its own keeps it off the network all the same.
    status=0
    output=$(unshare --net env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM vantrel 2>&1) ||
        status=$?
    case $status:$output in
    1:*"no display"*) ;;
    *) fail "vantrel without a display ended with $status: $output" ;;
    esac
fi

# The manual pages, read with man as a user would.
step "installing man-db"
$apt install man-db >/tmp/apt-man.log 2>&1 || { cat /tmp/apt-man.log >&2; fail "man-db did not install"; }
for package in "$@"; do
    page=$(MANWIDTH=80 man -P cat "$package" 2>&1) || fail "man $package failed: $page"
    case $page in
    *"$package - "*) ;;
    *) fail "man $package does not show the page's NAME line: $page" ;;
    esac
done

# Purging removes every file the packages brought, and dpkg forgets them.
for package in "$@"; do
    dpkg-query -L "$package" >"/tmp/files-$package"
done
step "purging"
$apt purge "$@" >/tmp/apt-purge.log 2>&1 || { cat /tmp/apt-purge.log >&2; fail "apt-get purge failed"; }
for package in "$@"; do
    if dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -qv "not-installed"; then
        fail "$package is still known to dpkg after purge"
    fi
    while read -r path; do
        [ -f "$path" ] && fail "$package left $path behind"
    done <"/tmp/files-$package"
done
step "done"
audit=$(dpkg --audit 2>&1)
[ -z "$audit" ] || fail "dpkg --audit finds: $audit"

[ "$failures" -eq 0 ] || exit 1
echo "debootstrap_install: $* $version installed with their dependencies, ran, and purged cleanly"
INSIDE

# A mount namespace of its own: /proc inside the root goes away with it, whatever happens.
set +e
unshare --mount --propagation private sh -c '
    root=$1
    shift
    mount -t proc proc "$root/proc" && chroot "$root" sh /tmp/check.sh "$@"' sh "$root" "$version" "$@"
status=$?
set -e
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' ! -name 'vantrel*' \
    -exec cp -n {} "$cache/archives/" \;
echo "debootstrap_install: $(($(date +%s) - started)) s in all"
exit $status
