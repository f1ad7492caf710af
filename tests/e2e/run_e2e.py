# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs one end-to-end test against the built program, for ctest.

    /usr/bin/python3 run_e2e.py --program build/src/dorun --artifacts build test_startup.Class.test

Exit status: 0 passed, 1 failed, 77 one or more skipped and none failed (ctest's
SKIP_RETURN_CODE)."""

import argparse
import os
import signal
import sys
import unittest
from pathlib import Path

SKIPPED = 77


def stop_on_signal(number, frame):
    # Unwinds through every finally, so that what the test started is stopped.
    raise SystemExit(f"stopped by signal {number}")


def main():
    # Keeps the source tree clean: no __pycache__ next to the tests.
    sys.dont_write_bytecode = True
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("test", help="module.Class.method")
    args = parser.parse_args()

    os.environ["DORUN_E2E_PROGRAM"] = str(Path(args.program).resolve())
    os.environ["DORUN_E2E_ARTIFACTS"] = str(Path(args.artifacts).resolve())
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    signal.signal(signal.SIGTERM, stop_on_signal)
    signal.signal(signal.SIGINT, stop_on_signal)

    import harness

    try:
        suite = unittest.defaultTestLoader.loadTestsFromName(args.test)
        result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    finally:
        leftovers = harness.close_shared_desktop()
    if leftovers:
        print(f"FAIL: processes of the desktop left running: {leftovers}")
        return 1
    if not result.wasSuccessful():
        return 1
    if result.testsRun == 0:
        print(f"no test found for {args.test}")
        return 1
    if result.skipped:
        # A group with one test skipped is reported as skipped, not as passed: ctest shows a
        # passed group's output to nobody, and the skip would go unseen.
        print(f"skipped {len(result.skipped)} of {result.testsRun} tests")
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
