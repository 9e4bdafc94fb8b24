#!/usr/bin/env python3
"""Lists every test a run skipped, with its reason, and checks the reasons that can be checked.

    skip_summary.py RESULTS_DIR...

Each RESULTS_DIR is one build tree's test results: ctest.xml, the JUnit file that
`ctest --output-junit` wrote, and gtest/*.xml, the GoogleTest reports of the programs that run
all their cases as one ctest test (most unit test programs, the Windows programs under Wine, the
test-network programs). CTest sees a case skipped inside such a program only as a pass, so its
report is read too.

A reason that says a tool is not installed is looked up on this (Linux) side: if the tool is
there after all, the reason is untrue, it is named, and the summary ends with status 1.
"""

import os
import pathlib
import re
import shutil
import sys
import xml.etree.ElementTree as ElementTree

# "tshark is not installed", "wine64 is not installed (/usr/lib/wine/wine64)",
# "the ip command (iproute2) is missing".
MISSING_TOOL = [
    re.compile(r"(?P<tool>[\w.+-]+) is not installed(?: \((?P<path>/[^)\s]+)\))?"),
    re.compile(r"the (?P<tool>[\w.+-]+) command(?: \([^)]*\))? is missing"),
]
# The location line GoogleTest puts before a skip's message ("path/file.cpp:106").
LOCATION = re.compile(r"^\S.*:\d+$")


def gtest_skip_message(output):
    """The message of a GTEST_SKIP in a program's text output, or None when there is none."""
    lines = output.splitlines()
    for index, line in enumerate(lines):
        if line.endswith(": Skipped") or line == "Skipped":
            message = []
            for follower in lines[index + 1:]:
                if follower.startswith("[  SKIPPED ]"):
                    break
                message.append(follower)
            return " ".join(part.strip() for part in message if part.strip())
    return None


def script_skip_message(output):
    """What a script said when it ended with the skip status, without its "skipped:" lead."""
    said = [line.strip() for line in output.splitlines() if line.strip()]
    return re.sub(r"^skipped:\s*", "", " ".join(said), flags=re.IGNORECASE)


def ctest_skips(path):
    """(test, reason) for each test CTest reported as not run."""
    skips = []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        output = case.findtext("system-out") or ""
        reason = gtest_skip_message(output)
        if reason is None:
            reason = script_skip_message(output)
        skips.append((case.get("name"), reason or skipped.get("message", "")))
    return skips


def gtest_skips(path):
    """(program: case, reason) for each case a GoogleTest report marks skipped."""
    program = path.stem
    skips = []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        lines = [line.strip() for line in skipped.get("message", "").splitlines() if line.strip()]
        if lines and LOCATION.match(lines[0]):
            lines = lines[1:]
        skips.append((f"{program}: {case.get('classname')}.{case.get('name')}", " ".join(lines)))
    return skips


def untrue_claim(reason):
    """Where a tool that the reason says is not installed is found after all, else None."""
    for pattern in MISSING_TOOL:
        match = pattern.search(reason)
        if match is None:
            continue
        path = match.groupdict().get("path")
        if path:
            return path if os.path.exists(path) else None
        return shutil.which(match.group("tool"))
    return None


def main(result_dirs):
    skips = []
    for directory in map(pathlib.Path, result_dirs):
        if (directory / "ctest.xml").is_file():
            skips += [(directory, *skip) for skip in ctest_skips(directory / "ctest.xml")]
        for report in sorted((directory / "gtest").glob("*.xml")):
            skips += [(directory, *skip) for skip in gtest_skips(report)]

    if not skips:
        print("Skipped tests: none.")
        return 0
    print(f"Skipped tests ({len(skips)}), by build tree:")
    untrue = []
    for directory, test, reason in skips:
        print(f"  {directory.parent}  {test}\n      {reason}")
        found = untrue_claim(reason)
        if found:
            untrue.append(f"  {test} says \"{reason}\", but it is installed here: {found}")
    if untrue:
        print("Untrue skip reasons (the tool is there; say why the test cannot use it):")
        print("\n".join(untrue))
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: skip_summary.py RESULTS_DIR...", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
