# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""When the session bus or the running program does not answer: the program starts without
the bus, the login reminder shows its box, and a second start says that the running program
hangs, instead of any of them waiting for ever."""

import os
import signal
import socket
import tempfile
from pathlib import Path

from harness import ProgramRun, ProgramTestCase
from test_login_reminder import HOUSEHOLD, MONDAY
from test_settings_window import box_text
from test_startup import MAIN_TITLE, settings_text

SETTINGS = settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000")
BUS_NOT_ANSWERING = "dorun: der Sitzungsbus antwortet nicht"
NO_ANSWER = "Dorun läuft bereits, antwortet aber nicht."


class BusNotAnsweringTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="bus-", dir=self.desktop.folder))

    def silent_bus(self):
        """The address of a session bus that takes connections and never answers, as a bus
        daemon does that is stopped: a socket that listens, and is never read."""
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(server.close)
        path = self.folder / "bus"
        server.bind(str(path))
        server.listen(64)
        return f"unix:path={path}"

    def test_start_without_the_bus(self):
        """The program comes up without the bus, says so on standard error, and ends as
        usual."""
        with self.run_program(SETTINGS, env={"DBUS_SESSION_BUS_ADDRESS": self.silent_bus()}) as run:
            main = run.wait_for_window(MAIN_TITLE)
            self.assertIn(BUS_NOT_ANSWERING, run.output())
            run.key(main, "Escape")
            self.assertEqual(run.wait_for_exit(), 0, run.output())

    def test_login_reminder_without_the_bus(self):
        """No notification can go out: the information box says what is due."""
        state_home = self.folder / "state"
        with self.run_program(HOUSEHOLD.format(warnen=1, voraus=3), faked_moment=MONDAY,
                              arguments=["--erinnern"],
                              env={"DBUS_SESSION_BUS_ADDRESS": self.silent_bus(),
                                   "XDG_STATE_HOME": str(state_home)}) as run:
            box = run.wait_for_window("Information")
            self.assertIn(BUS_NOT_ANSWERING, run.output())
            run.key(box, "Return")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual((state_home / "dorun" / "letzte-erinnerung").read_text(), "04.03.2024\n")

    def test_second_start_while_the_first_hangs(self):
        """A running program that does not answer (stopped here) keeps the name on the bus:
        a second start says so in a box and ends with 1, and starts nothing of its own."""
        with self.run_program(SETTINGS) as first:
            first.wait_for_window(MAIN_TITLE)
            os.kill(first.pid, signal.SIGSTOP)
            try:
                second = ProgramRun(self.desktop, self.program, SETTINGS)
                try:
                    box = second.wait_for_window("Dorun")
                    self.assertEqual(box_text(second, box, "Dorun"), NO_ANSWER)
                    self.assertEqual(list(second.visible_windows().values()), ["Dorun"])
                    second.key(box, "Return")
                    self.assertEqual(second.wait_for_exit(), 1, second.output())
                    self.assertIn(f"dorun: {NO_ANSWER}", second.output())
                finally:
                    second.close()
            finally:
                os.kill(first.pid, signal.SIGCONT)
            first.check_alive()
