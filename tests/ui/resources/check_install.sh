#!/bin/sh
# Installs a built tree into a scratch DESTDIR under the prefix /usr, the way a packager does,
# and checks that the program, its desktop entry and its theme icon land where a desktop looks.
# Usage: check_install.sh <build directory>
# Exit status 77 means desktop-file-validate is missing and nothing was checked.
set -eu

build=${1:?usage: check_install.sh <build directory>}
command -v desktop-file-validate >/dev/null 2>&1 || {
    echo "check_install: desktop-file-validate not found (package desktop-file-utils)" >&2
    exit 77
}

destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT

DESTDIR=$destdir cmake --install "$build" --prefix /usr >/dev/null

program=$destdir/usr/bin/vantrel
entry=$destdir/usr/share/applications/vantrel.desktop
icon=$destdir/usr/share/icons/hicolor/32x32/apps/vantrel.png

fail() {
    echo "check_install: $*" >&2
    exit 1
}

[ -f "$program" ] && [ -x "$program" ] || fail "no executable at usr/bin/vantrel"
[ -f "$program-cli" ] && [ -x "$program-cli" ] || fail "no executable at usr/bin/vantrel-cli"
[ -f "$entry" ] || fail "no desktop entry at usr/share/applications/vantrel.desktop"
[ -f "$icon" ] || fail "no icon at usr/share/icons/hicolor/32x32/apps/vantrel.png"

desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"
grep -qx 'Exec=vantrel' "$entry" || fail "the desktop entry does not start the installed program"
grep -qx 'Icon=vantrel' "$entry" || fail "the desktop entry does not name the theme icon"

# A PNG starts with its signature, then IHDR with the width and height as 32-bit big-endian.
header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d4948445200000020""00000020" ] ||
    fail "the theme icon is not a 32 x 32 PNG"

echo "check_install: program, desktop entry and icon install under the prefix /usr"
