#!/usr/bin/env python3
"""The skip summary lists what each kind of run skipped, and flags a reason that is not true."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SUMMARY = pathlib.Path(__file__).with_name("skip_summary.py")

# What `ctest --output-junit` writes: a case GoogleTest skipped (one ctest test per case), a
# script that ended with the skip status, and a pass.
CTEST_XML = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="build" tests="3" failures="0" skipped="2">
  <testcase name="Channel.BurstFitsTheQueue" classname="Channel.BurstFitsTheQueue" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>Running main() from gmock_main.cc
[ RUN      ] Channel.BurstFitsTheQueue
/src/tests/gvcp/channel_burst_test.cpp:46: Skipped
the system granted a receive queue of 212992 bytes

[  SKIPPED ] Channel.BurstFitsTheQueue (1 ms)
</system-out>
  </testcase>
  <testcase name="netlab_probe_test" classname="netlab_probe_test" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>SKIPPED: the network-namespace tests need root &amp; iproute2
</system-out>
  </testcase>
  <testcase name="Mac.ParsesPairs" classname="Mac.ParsesPairs" status="run">
    <system-out>[  PASSED  ] 1 test.</system-out>
  </testcase>
</testsuite>
"""

# A GoogleTest report of a program that ran all its cases as one ctest test.
GTEST_XML = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="2" skipped="1">
  <testsuite name="Loopback" tests="2" skipped="1">
    <testcase name="AnswersFromTheSecondHost" status="run" result="skipped" classname="Loopback">
      <skipped message="/src/tests/gvcp/loopback_test.cpp:50&#x0A;no second sending address here"><![CDATA[]]></skipped>
    </testcase>
    <testcase name="AnswersFromTheFirstHost" status="run" result="completed" classname="Loopback"/>
  </testsuite>
</testsuites>
"""


def run_summary(results, path):
    environment = dict(os.environ, PATH=str(path))
    return subprocess.run([sys.executable, str(SUMMARY), *map(str, results)], env=environment,
                          capture_output=True, text=True, check=False)


class SkipSummary(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        # The Linux side's tools: one that is there, none of the others.
        self.bin = self.root / "bin"
        self.bin.mkdir()
        tool = self.bin / "present-tool"
        tool.write_text("#!/bin/sh\n")
        tool.chmod(0o755)

    def tearDown(self):
        self.folder.cleanup()

    def results(self, name, ctest=None, gtest=None):
        directory = self.root / name / "test-results"
        (directory / "gtest").mkdir(parents=True)
        if ctest is not None:
            (directory / "ctest.xml").write_text(ctest)
        if gtest is not None:
            (directory / "gtest" / "gvcp_test.xml").write_text(gtest)
        return directory

    def test_lists_every_skip_of_every_tree_with_its_reason(self):
        linux = self.results("linux", ctest=CTEST_XML)
        windows = self.results("windows", gtest=GTEST_XML)
        summary = run_summary([linux, windows], self.bin)
        self.assertEqual(summary.returncode, 0, summary.stdout)
        for line in [
            "Channel.BurstFitsTheQueue\n      the system granted a receive queue of 212992 bytes\n",
            "netlab_probe_test\n      the network-namespace tests need root & iproute2\n",
            "gvcp_test: Loopback.AnswersFromTheSecondHost\n      no second sending address here\n",
        ]:
            self.assertIn(line, summary.stdout)
        self.assertNotIn("Mac.ParsesPairs", summary.stdout)
        self.assertNotIn("AnswersFromTheFirstHost", summary.stdout)

    def test_says_so_when_nothing_was_skipped(self):
        clean = self.results("clean", ctest=CTEST_XML.replace("<skipped ", "<ignored "))
        summary = run_summary([clean], self.bin)
        self.assertEqual((summary.returncode, summary.stdout), (0, "Skipped tests: none.\n"))

    def test_a_reason_that_says_a_tool_is_missing_is_checked_on_this_side(self):
        existing = self.bin / "present-tool"
        rows = [
            ("a missing tool that is missing", "absent-tool is not installed", None),
            ("a missing tool that is here", "present-tool is not installed", str(existing)),
            ("a missing command that is here", "the present-tool command (pkg) is missing",
             str(existing)),
            ("a missing path that is missing", "wine64 is not installed (/nonexistent/wine64)",
             None),
            ("a missing path that is here", f"wine64 is not installed ({existing})",
             str(existing)),
            ("a reason that claims no tool", "this build cannot start present-tool", None),
        ]
        for name, reason, found in rows:
            with self.subTest(name):
                case = GTEST_XML.replace("no second sending address here", reason)
                summary = run_summary([self.results(name.replace(" ", "-"), gtest=case)], self.bin)
                if found is None:
                    self.assertEqual(summary.returncode, 0, summary.stdout)
                    self.assertNotIn("Untrue", summary.stdout)
                else:
                    self.assertEqual(summary.returncode, 1, summary.stdout)
                    self.assertIn(f"says \"{reason}\", but it is installed here: {found}",
                                  summary.stdout)


if __name__ == "__main__":
    unittest.main()
