#!/bin/sh
# Checks the Debian packages that `make deb` built: each holds exactly its files, carries the
# control fields Debian expects, takes its dependencies from its binaries' libraries (and only
# the dialog's package needs Qt), and lintian finds no error in it.
# Usage: check_packages.sh <package directory> <version> <package names...>
# Exit status 77 means dpkg-deb or lintian is missing and nothing was checked.
set -eu

usage="usage: check_packages.sh <package directory> <version> <package names...>"
dir=${1:?$usage}
version=${2:?$usage}
shift 2
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }

for tool in dpkg-deb lintian; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "check_packages: $tool not found (packages dpkg and lintian); nothing checked" >&2
        exit 77
    }
done

arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "check_packages: $*" >&2
    failures=$((failures + 1))
}

# The files (not directories) each package must hold, and nothing else.
expected_files() {
    case $1 in
    vantrel)
        echo ./usr/bin/vantrel
        echo ./usr/share/applications/vantrel.desktop
        echo ./usr/share/icons/hicolor/32x32/apps/vantrel.png
        echo ./usr/share/man/man1/vantrel.1.gz
        ;;
    vantrel-cli)
        echo ./usr/bin/vantrel-cli
        echo ./usr/share/bash-completion/completions/vantrel-cli
        echo ./usr/share/man/man1/vantrel-cli.1.gz
        for schema in "$(dirname "$0")"/../../schemas/*.json; do
            echo "./usr/share/vantrel-cli/schemas/$(basename "$schema")"
        done
        ;;
    esac
    echo "./usr/share/doc/$1/changelog.gz"
    echo "./usr/share/doc/$1/copyright"
}

field() {
    dpkg-deb -f "$1" "$2"
}

debs=""
for package in "$@"; do
    deb=$dir/${package}_${version}_${arch}.deb
    if [ ! -f "$deb" ]; then
        fail "no $deb (make deb builds it)"
        continue
    fi
    debs="$debs $deb"

    [ "$(field "$deb" Package)" = "$package" ] || fail "$deb: Package is not $package"
    [ "$(field "$deb" Version)" = "$version" ] || fail "$package: Version is not $version"
    [ "$(field "$deb" Architecture)" = "$arch" ] || fail "$package: Architecture is not $arch"
    [ "$(field "$deb" Section)" = "net" ] || fail "$package: Section is not net"
    [ "$(field "$deb" Priority)" = "optional" ] || fail "$package: Priority is not optional"
    field "$deb" Maintainer | grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$' ||
        fail "$package: Maintainer is not 'Name <address>'"
    field "$deb" Description >"$work/description"
    [ "$(wc -l <"$work/description")" -ge 3 ] ||
        fail "$package: Description has no extended description"

    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
    expected_files "$package" | sort >"$work/expected"
    diff -u "$work/expected" "$work/files" >"$work/diff" ||
        fail "$package does not hold exactly its files (- missing, + not expected):
$(tail -n +3 "$work/diff")"
    cat "$work/files" >>"$work/all-files"

    # The shipped changelog is the tree's, and names this version first.
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$package/changelog.gz" |
        gzip -dc | head -n 1 | grep -q "^vantrel ($version) " ||
        fail "$package: changelog.gz does not start with version $version"

    depends=$(field "$deb" Depends)
    case $depends in
    *"libc6 ("*) ;;
    *) fail "$package: Depends has no libc6 from the binary's libraries: $depends" ;;
    esac
    case $package in
    vantrel)
        case $depends in
        *"libqt6widgets6 ("*) ;;
        *) fail "vantrel: Depends has no libqt6widgets6: $depends" ;;
        esac
        case " $* " in
        *" vantrel-cli "*)
            case $depends in
            *"vantrel-cli (= $version)"*) ;;
            *) fail "vantrel: Depends has no vantrel-cli (= $version): $depends" ;;
            esac
            ;;
        esac
        ;;
    vantrel-cli)
        case $depends in
        *libqt*) fail "vantrel-cli depends on Qt: $depends" ;;
        esac
        ;;
    esac
done

# Two packages that ship the same file cannot be installed together.
if [ -f "$work/all-files" ]; then
    sort "$work/all-files" | uniq -d >"$work/shared"
    [ ! -s "$work/shared" ] || fail "files in more than one package: $(cat "$work/shared")"
fi

if [ -n "$debs" ]; then
    # Every tag down to the informational ones is shown for the log; only errors fail.
    # shellcheck disable=SC2086
    lintian --fail-on error --display-info $debs || fail "lintian reports errors (above)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "check_packages: $* $version: files, fields and dependencies as expected; lintian reports no error"
