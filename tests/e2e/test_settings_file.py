# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The settings file's protection in the real program."""

import signal
from pathlib import Path

from harness import ProgramTestCase
from test_startup import MAIN_TITLE, settings_text


def ignored_signals(pid):
    """The signals the process ignores, from the SigIgn mask of /proc/PID/status."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("SigIgn:"):
            mask = int(line.split()[1], 16)
            return {number for number in range(1, 65) if mask & (1 << (number - 1))}
    raise AssertionError("no SigIgn line in /proc/PID/status")


class SettingsFileTest(ProgramTestCase):
    def test_a_file_size_limit_does_not_end_the_program(self):
        """A save that runs into the file-size limit must fail with the write error instead
        of ending the program: the program ignores SIGXFSZ from its start."""
        with self.run_program(settings_text(wedding="01.01.2000")) as run:
            run.wait_for_window(MAIN_TITLE)
            self.assertIn(signal.SIGXFSZ, ignored_signals(run.pid))
