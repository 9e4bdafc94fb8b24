#!/bin/bash
# try_all_cameras.sh VANTREL FAKE_CAMERA SCREENSHOT
#
# Brings the test network up with cameras on both LANs, among them one of each kind the camera
# list marks, runs `vantrel --all-cameras` in the network's host namespace and takes the
# network down again, also on failure. With DISPLAY set the program opens on that display until
# it is closed; without, it runs under Xvfb and a screenshot of the camera list window is
# written to SCREENSHOT. Needs root, as namespaces do.
set -euo pipefail
vantrel=$(realpath "${1:?usage: try_all_cameras.sh VANTREL FAKE_CAMERA SCREENSHOT}")
camera=$(realpath "${2:?usage: try_all_cameras.sh VANTREL FAKE_CAMERA SCREENSHOT}")
screenshot=$(realpath -m "${3:?usage: try_all_cameras.sh VANTREL FAKE_CAMERA SCREENSHOT}")
here=$(cd "$(dirname "$0")" && pwd)
prefix="vall$$"
if [ "$(id -u)" -ne 0 ]; then
    echo "try_all_cameras: building network namespaces needs root" >&2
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
"$here/lab.sh" camera "$prefix" dup brA 198.51.100.10/24   # near's address
"$here/lab.sh" camera "$prefix" lone brA 198.51.100.50/32  # a mask that leaves the host out
"$here/lab.sh" camera "$prefix" twin brB 203.0.113.31/24   # far's MAC
start_camera() {  # NAME MAC MODEL [OPTION...]
    local name=$1 mac=$2 model=$3
    shift 3
    ip netns exec "$prefix-$name" "$camera" "$mac" "Kestrel Optics" "$model" "$@" >/dev/null &
    pids+=($!)
}
start_camera near 02005E100001 KX-NEAR
start_camera off 02005E100002 KX-OFF
start_camera far 02005E100003 KX-FAR
start_camera dup 02005E100004 KX-DUP --serial SN-0004
start_camera lone 02005E100005 KX-LONE --serial SN-0005
start_camera twin 02005E100003 KX-TWIN --serial SN-0006
ip netns exec "$prefix-arv" arv-fake-gv-camera-0.8 -i eth0 >/dev/null 2>&1 &
pids+=($!)
sleep 1
if [ -n "${DISPLAY:-}" ]; then
    echo "Running Vantrel on $DISPLAY; close it to take the network down."
    ip netns exec "$prefix-host" "$vantrel" --all-cameras
else
    echo "No DISPLAY: running Vantrel under Xvfb; screenshot of the camera list to $screenshot"
    # The main dialog's start-up discovery and the list's first refresh each wait their window.
    ip netns exec "$prefix-host" xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
        "$1" --all-cameras & app=$!
        sleep 8
        import -window "$(xwininfo -name "Vantrel - All cameras" | awk "/Window id:/ {print \$4}")" "$2"
        kill $app' sh "$vantrel" "$screenshot"
    echo "Screenshot written: $screenshot"
fi
