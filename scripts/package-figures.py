#!/usr/bin/env python3
"""What each make target installs on a minimal Debian 12, measured with apt's own simulation.

    package-figures.py ROOT             prints the figures
    package-figures.py ROOT FILE...     checks the figures written in each FILE against them

ROOT is a clean Debian 12 root made by `debootstrap --variant=minbase bookworm`; it is copied
and the copy's package lists are updated, so ROOT itself is left as it is. The starting point
is that root with what a newcomer needs to fetch the sources and type make (BASE below),
installed in the copy. The package sets are install-deps.sh's own, and they are only simulated:
apt-get --simulate gives the packages, apt-cache their download and installed sizes.

A figure in a FILE reads "N packages, D MB to download and S MB on disk" followed by a marker
<!-- apt: SET --> or <!-- apt: SET over BELOW -->: SET's figures from the starting point, or
on top of what BELOW installs. One that is more than TOLERANCE away from the measurement fails
the check with the measured figures, to be written in its place.

Needs root (chroot) and the Debian archive; exit status 77 says which is missing.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

BASE = ["git", "make", "ca-certificates", "sudo"]
SETS = ["run", "lab", "test"]
TOLERANCE = 0.05
HERE = pathlib.Path(__file__).resolve().parent
FIGURE = re.compile(
    r"(?P<count>\d+) packages, (?P<download>\d+) MB to download and (?P<disk>\d+) MB on disk"
    r"\s*<!-- apt: (?P<set>\w+)(?: over (?P<below>\w+))? -->")


def skip(reason):
    print(f"package-figures: skipped: {reason}")
    sys.exit(77)


def chroot(root, *command):
    return subprocess.run(["chroot", str(root), *command], check=True, text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL": "C",
                               "DEBIAN_FRONTEND": "noninteractive"}).stdout


def packages_of(target):
    listed = subprocess.run([str(HERE / "install-deps.sh"), "--list", target], check=True,
                            text=True, stdout=subprocess.PIPE).stdout
    return listed.split()


def installed_by(root, packages):
    """{package: version} that installing `packages` would add, as apt's simulation says."""
    said = chroot(root, "apt-get", "install", "--simulate", "--no-install-recommends", *packages)
    return dict(re.findall(r"^Inst (\S+) \((\S+)", said, re.MULTILINE))


def sizes(root, added):
    """Download and installed size of the packages `added`, in apt's MB (10^6 bytes)."""
    shown = chroot(root, "apt-cache", "show", "--no-all-versions",
                   *[f"{name}={version}" for name, version in added.items()])
    download = sum(int(size) for size in re.findall(r"^Size: (\d+)", shown, re.MULTILINE))
    disk = sum(int(kib) * 1024 for kib in re.findall(r"^Installed-Size: (\d+)", shown, re.MULTILINE))
    return round(download / 1e6), round(disk / 1e6)


def measure(root):
    """{(set, below or None): (count, download MB, disk MB)} for every set from the starting
    point and on top of `run`."""
    with_set = {name: installed_by(root, sum((packages_of(n) for n in {"run", name}), []))
                for name in SETS}
    figures = {}
    for name in SETS:
        for below, under in ((None, {}), ("run", with_set["run"])):
            if name == below:
                continue
            added = {p: v for p, v in with_set[name].items() if p not in under}
            figures[(name, below)] = (len(added), *sizes(root, added))
    return figures


def prepared_copy(root, workdir):
    copy = pathlib.Path(workdir) / "root"
    subprocess.run(["cp", "-a", f"{root}/.", str(copy)], check=True)
    shutil.copy("/etc/resolv.conf", copy / "etc/resolv.conf")
    try:
        chroot(copy, "apt-get", "update")
    except subprocess.CalledProcessError as failure:
        skip(f"apt-get update in the Debian root failed: {failure.stderr.strip()[-300:]}")
    # As a person installs them, recommended packages included.
    chroot(copy, "apt-get", "install", "--yes", *BASE)
    return copy


def describe(key):
    name, below = key
    return f"{name} over {below}" if below else name


def main(arguments):
    if len(arguments) < 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if os.geteuid() != 0:
        skip("needs root (chroot into the Debian root)")
    root = pathlib.Path(arguments[0])
    if not (root / "var/lib/dpkg/status").is_file():
        skip(f"no Debian root in {root} (debootstrap --variant=minbase bookworm makes one)")
    with tempfile.TemporaryDirectory(prefix="vantrel-figures-") as workdir:
        figures = measure(prepared_copy(root, workdir))

    for key, (count, download, disk) in figures.items():
        print(f"{count} packages, {download} MB to download and {disk} MB on disk"
              f"<!-- apt: {describe(key)} -->")
    status = 0
    checked = 0
    for path in arguments[1:]:
        for match in FIGURE.finditer(pathlib.Path(path).read_text()):
            checked += 1
            key = (match["set"], match["below"])
            if key not in figures:
                print(f"{path}: no measurement for '{describe(key)}'")
                status = 1
                continue
            written = (int(match["count"]), int(match["download"]), int(match["disk"]))
            if any(abs(w - m) > TOLERANCE * m for w, m in zip(written, figures[key])):
                count, download, disk = figures[key]
                print(f"{path}: '{match.group(0)}' is out of date; measured: {count} packages, "
                      f"{download} MB to download and {disk} MB on disk")
                status = 1
    if len(arguments) > 1 and checked == 0:
        print(f"no figures found in {' '.join(arguments[1:])}")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
