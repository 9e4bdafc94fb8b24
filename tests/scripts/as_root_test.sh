#!/bin/sh
# as_root_test.sh AS_ROOT: root's side of a user's step through sudo hands every file the step
# made in the folders named back to that user, when the step succeeds, fails or is stopped, and
# keeps the step's exit status. Run as root, with nobody standing in for the user.
set -u
as_root=${1:?usage: as_root_test.sh AS_ROOT}
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root, to make files another user is to get"; exit 77; }

user=$(id -u nobody):$(id -g nobody)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME WANTED_STATUS COMMAND...: runs COMMAND as root's side for nobody in a fresh folder.
check() {
    name=$1 wanted=$2
    shift 2
    dir="$work/$name"
    mkdir -p "$dir"
    chown "$user" "$dir"
    "$as_root" --for "$user" --give-back "$dir" "$@" "$dir" >/dev/null 2>&1
    status=$?
    [ "$status" -eq "$wanted" ] || { echo "FAIL $name: status $status, wanted $wanted"; failed=1; }
    left=$(find "$dir" ! -user nobody)
    [ -z "$left" ] || { echo "FAIL $name: still root's: $left"; failed=1; }
}

# shellcheck disable=SC2016 # $1 is the step's own argument
make_files='mkdir -p "$1/tree/deeper" && touch "$1/tree/deeper/file" && ln -s file "$1/tree/link"'
check succeeds 0 sh -c "$make_files" sh
check fails 3 sh -c "$make_files; exit 3" sh
check stopped 130 sh -c "$make_files; kill -TERM \$PPID; sleep 1" sh
exit $failed
