#!/bin/sh
# Runs the Windows build's test programs under Wine (wine64), inside a network namespace that
# this run makes, so that nothing a Windows program sends can leave it (loopback only inside).
#
#   run_under_wine.sh --prefix DIR       a fresh Wine prefix template in DIR, once per run
#   run_under_wine.sh --start DIR        the run's namespace, a prefix from the template and a
#                                        Wine server kept in the namespace (ctest fixture setup)
#   run_under_wine.sh --stop DIR         ends the server and removes the namespace (cleanup)
#   run_under_wine.sh DIR PROGRAM ARGS   runs PROGRAM in the namespace; exit 77 (skipped) with
#                                        the reason when Wine or the namespace is missing
#   run_under_wine.sh --here DIR PROGRAM ARGS
#                                        runs PROGRAM in the caller's own namespace (a test
#                                        network's host) with a prefix and server of its own
set -u

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all
# No Mono or Gecko installer dialog in a fresh prefix: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

missing_reason() {
    if [ ! -x "$WINE" ] || [ ! -x "$WINESERVER" ]; then
        echo "wine64 is not installed ($WINE); install the wine64 package"
    elif [ "$(id -u)" -ne 0 ]; then
        echo "making a network namespace needs root"
    elif ! command -v ip >/dev/null 2>&1; then
        echo "the ip command (iproute2) is missing"
    else
        namespace_reason
    fi
}

# Entering a namespace needs a mount namespace of its own, which fails where / is no mount point
# (as in a plain chroot) even though creating the namespace works: try both.
namespace_reason() {
    probe="vantrel-wineprobe-$$"
    if ! failure=$(ip netns add "$probe" 2>&1); then
        echo "cannot create a network namespace: $failure"
        return
    fi
    if ! failure=$(ip netns exec "$probe" true 2>&1); then
        echo "cannot enter a network namespace with 'ip netns exec': $failure"
    fi
    ip netns del "$probe"
}

# Why a run cannot start: what missing_reason finds, or no prefix template made yet.
run_reason() {
    reason=$(missing_reason)
    if [ -z "$reason" ] && [ ! -d "$1/prefix-template" ]; then
        reason="no Wine prefix in $1/prefix-template (run: $0 --prefix $1)"
    fi
    echo "$reason"
}

stop() {
    [ -f "$1/namespace" ] || return 0
    WINEPREFIX="$1/prefix" "$WINESERVER" -k 2>/dev/null
    WINEPREFIX="$1/prefix" "$WINESERVER" -w 2>/dev/null
    ip netns del "$(cat "$1/namespace")" 2>/dev/null
    rm -f "$1/namespace"
}

# Wine takes its prefix as an absolute path.
absolute() { mkdir -p "$1" && (cd "$1" && pwd); }

case "${1:-}" in
--prefix)
    dir=$(absolute "$2")
    reason=$(missing_reason)
    if [ -n "$reason" ]; then
        echo "no Wine prefix made: $reason"
        exit 0
    fi
    rm -rf "$dir/prefix-template"
    namespace="vantrel-wineboot-$$"
    ip netns add "$namespace" || exit 1
    ip -n "$namespace" link set lo up
    # Wine talks while it makes a prefix (such as a 32-bit helper it cannot open in a 64-bit
    # prefix), none of it about the tests: its log is shown only when the prefix fails.
    log="$dir/wineboot.log"
    echo "Making a Wine prefix in $dir/prefix-template (Wine's own messages: $log)"
    ip netns exec "$namespace" env WINEPREFIX="$dir/prefix-template" "$WINE" wineboot --init \
        </dev/null >"$log" 2>&1
    status=$?
    WINEPREFIX="$dir/prefix-template" "$WINESERVER" -w
    ip netns del "$namespace"
    if [ $status -ne 0 ]; then
        echo "making the Wine prefix failed (status $status); Wine said:" >&2
        cat "$log" >&2
    fi
    exit $status
    ;;
--start)
    dir=$(absolute "$2")
    stop "$dir"  # what an interrupted run left
    rm -f "$dir/skip"
    reason=$(run_reason "$dir")
    if [ -n "$reason" ]; then
        echo "$reason" >"$dir/skip"
        echo "Windows tests will be skipped: $reason"
        exit 0
    fi
    namespace="vantrel-wine-$$"
    ip netns add "$namespace" || exit 1
    ip -n "$namespace" link set lo up
    echo "$namespace" >"$dir/namespace"
    rm -rf "$dir/prefix"
    # Hard links: a prefix is hundreds of megabytes, and Wine replaces the files it changes.
    cp -al "$dir/prefix-template" "$dir/prefix"
    # One server for all the programs of the run, started inside the namespace: Wine's sockets
    # are made by the server, so its namespace is theirs.
    # Its output goes to a file: a server holding ctest's pipe would hold ctest.
    ip netns exec "$namespace" env WINEPREFIX="$dir/prefix" "$WINESERVER" -p \
        </dev/null >"$dir/wineserver.log" 2>&1
    ip netns exec "$namespace" env WINEPREFIX="$dir/prefix" "$WINE" wineboot --init \
        </dev/null >>"$dir/wineserver.log" 2>&1
    ;;
--stop)
    stop "$(absolute "$2")"
    ;;
--here)
    dir=$(absolute "$2")
    shift 2
    reason=$(run_reason "$dir")
    if [ -n "$reason" ]; then
        echo "skipped: $reason"
        exit 77
    fi
    # A Wine server belongs to the namespace it started in: this one gets its own prefix.
    prefix="$dir/prefix-here-$$"
    rm -rf "$prefix"
    cp -al "$dir/prefix-template" "$prefix"
    WINEPREFIX="$prefix" "$WINESERVER" -p </dev/null >/dev/null 2>&1
    WINEPREFIX="$prefix" "$WINE" wineboot --init </dev/null >/dev/null 2>&1
    WINEPREFIX="$prefix" "$WINE" "$@"
    status=$?
    WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null
    WINEPREFIX="$prefix" "$WINESERVER" -w 2>/dev/null
    rm -rf "$prefix"
    exit $status
    ;;
*)
    dir=$(absolute "$1")
    shift
    if [ -f "$dir/skip" ]; then
        echo "skipped: $(cat "$dir/skip")"
        exit 77
    fi
    if [ ! -f "$dir/namespace" ]; then
        echo "skipped: the run's Wine namespace was not made (ctest fixture wine)"
        exit 77
    fi
    exec ip netns exec "$(cat "$dir/namespace")" env WINEPREFIX="$dir/prefix" "$WINE" "$@"
    ;;
esac
