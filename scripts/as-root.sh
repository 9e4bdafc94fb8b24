#!/bin/sh
# Runs one step that needs root (network namespaces, a chroot) as root: directly when root
# already, else through sudo, as install-deps.sh installs packages. Everything else builds and
# runs as the user, so that build/ stays theirs; the folders named with --give-back are handed
# back to that user when the step ends, also when it fails or is interrupted.
#
#   as-root.sh [--give-back DIR]... COMMAND [ARGS...]
#   as-root.sh --plan TARGET    says first how TARGET's steps that need root will run
#
# Without root or sudo the step runs as the user, and the tests in it that need root report
# themselves skipped with their reason.
set -eu

case "${1:-}" in
--plan)
    target=${2:?usage: as-root.sh --plan TARGET}
    if [ "$(id -u)" -eq 0 ]; then
        echo "make $target: running as root, the tests that need root included."
    elif command -v sudo >/dev/null 2>&1; then
        echo "make $target: builds as $(id -un); the steps that need root (network namespaces,"
        echo "    the Debian root of the package test, Wine in a namespace) run through sudo,"
        echo "    which may ask for your password now and again later."
        sudo -v || {
            echo "make $target: sudo did not let $(id -un) in; run 'make $target' as root or as a user sudo lets in" >&2
            exit 1
        }
    else
        echo "make $target: builds and tests as $(id -un) without root (no sudo here): the tests"
        echo "    that need root are skipped, each listed with its reason at the end. To run them"
        echo "    all, install sudo or run 'make $target' as root."
    fi
    exit 0
    ;;
--for)
    # Internal: root's side of a sudo run, for the user OWNER (uid:gid).
    owner=$2
    shift 2
    give_back=""
    while [ "${1:-}" = --give-back ]; do
        give_back="$give_back $2"
        shift 2
    done
    # shellcheck disable=SC2317 # called by the EXIT trap
    hand_back() {
        for dir in $give_back; do
            [ -d "$dir" ] && find "$dir" ! -user "${owner%:*}" -exec chown -h "$owner" {} +
        done
        return 0
    }
    trap hand_back EXIT
    trap 'exit 130' INT TERM
    status=0
    "$@" || status=$?
    exit $status
    ;;
esac

if [ "$(id -u)" -eq 0 ] || ! command -v sudo >/dev/null 2>&1; then
    while [ "${1:-}" = --give-back ]; do
        shift 2
    done
    exec "$@"
fi
# sudo starts in this folder, so relative folders stay right; it keeps only the environment
# named here, what the steps need of the user's (their display, the Debian mirror, the sizes
# of a benchmark).
exec sudo --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY,QT_QPA_PLATFORM,VANTREL_DEBIAN_MIRROR,BENCH_SIZES,BENCH_RUNS \
    -- "$0" --for "$(id -u):$(id -g)" "$@"
