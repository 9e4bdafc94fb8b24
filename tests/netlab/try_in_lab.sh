#!/bin/bash
# try_in_lab.sh VANTREL FAKE_CAMERA SCREENSHOT
#
# Brings the test network up with a few cameras, runs the real program in the network's host
# namespace and takes the network down again, also on failure. With DISPLAY set the program
# opens on that display until it is closed; without, it runs under Xvfb and a screenshot of
# its first screen is written to SCREENSHOT. Needs root, as namespaces do.
set -euo pipefail

vantrel=$(realpath "${1:?usage: try_in_lab.sh VANTREL FAKE_CAMERA SCREENSHOT}")
camera=$(realpath "${2:?usage: try_in_lab.sh VANTREL FAKE_CAMERA SCREENSHOT}")
screenshot=$(realpath -m "${3:?usage: try_in_lab.sh VANTREL FAKE_CAMERA SCREENSHOT}")
here=$(cd "$(dirname "$0")" && pwd)
prefix="vtry$$"

if [ "$(id -u)" -ne 0 ]; then
    echo "try_in_lab: building network namespaces needs root" >&2
    exit 1
fi

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    "$here/lab.sh" down "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$here/lab.sh" up "$prefix"

start_camera() {  # NAME MAC MODEL
    ip netns exec "$prefix-$1" "$camera" "$2" "Kestrel Optics" "$3" >/dev/null &
    pids+=($!)
}
start_camera off 02005E100002 KX-OFF
start_camera far 02005E100003 KX-FAR
start_camera near 02005E100001 KX-NEAR
ip netns exec "$prefix-arv" arv-fake-gv-camera-0.8 -i eth0 >/dev/null 2>&1 &
pids+=($!)
sleep 1

cat <<INFO
Test network $prefix is up (nothing in it reaches a real network):
  host   eth0 198.51.100.1/24 (LAN A), eth1 203.0.113.1/24 (LAN B)
  near   198.51.100.10  MAC 02005E100001  LAN A, the host's subnet
  off    192.0.2.20     MAC 02005E100002  LAN A, another subnet (answers by broadcast)
  far    203.0.113.30   MAC 02005E100003  LAN B
  arv    198.51.100.40  the independent fake camera (unicast Scan)
INFO

if [ -n "${DISPLAY:-}" ]; then
    echo "Running Vantrel on $DISPLAY; close it to take the network down."
    ip netns exec "$prefix-host" "$vantrel"
else
    echo "No DISPLAY: running Vantrel under Xvfb; screenshot to $screenshot"
    # The start-up discovery may wait up to its full reply window before the dialog shows.
    ip netns exec "$prefix-host" xvfb-run -a -s "-screen 0 800x640x24" sh -c '
        "$1" & app=$!
        sleep 7
        import -window root "$2"
        kill $app' sh "$vantrel" "$screenshot"
    echo "Screenshot written: $screenshot"
fi
