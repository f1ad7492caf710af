# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""One program per user: a second start brings the running one to the front and ends."""

import os
import subprocess
from pathlib import Path

from harness import (ProgramRun, ProgramTestCase, exact_title_pattern, processes_with_marker,
                     stop_process, wait_until)
from test_startup import MAIN_TITLE, MISSING_WEDDING, settings_text
from test_settings_window import box_text

SETTINGS = settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000")
OTHER_TITLE = "ein anderes Programm"


class SingleInstanceTest(ProgramTestCase):
    def test_a_second_start_brings_the_first_to_the_front(self):
        """Started again while another program has the focus, the program does not run twice:
        the second start ends with 0 and shows nothing, the first one's window (or the box it
        shows) becomes the active window. Each start has its own settings folder, so only
        the session bus can join them."""
        cases = [(SETTINGS, MAIN_TITLE, None), (None, "Warnung", MISSING_WEDDING)]
        for settings, title, text in cases:
            with self.subTest(front=title), self.run_program(settings) as first:
                front = first.wait_for_window(title)
                if text is not None:
                    self.assertEqual(box_text(first, front, title), text)
                other = self.other_program_in_front()
                try:
                    second = ProgramRun(self.desktop, self.program, SETTINGS)
                    try:
                        self.assertEqual(second.wait_for_exit(), 0, second.output())
                    finally:
                        second.close()
                    wait_until(lambda: self.active_window() == front,
                               f'"{title}" to become the active window',
                               alive=first.check_alive)
                    self.assertEqual(self.running_programs(first), [first.pid])
                    self.assertEqual(list(first.visible_windows().values()), [title])
                finally:
                    stop_process(other)

    def test_a_start_on_another_display_runs_there(self):
        """The session bus may serve several displays of one user (a desktop, and a login
        over ssh -X): a start on another display than the running program's runs on its own
        there instead of bringing forward a window the user cannot see."""
        with self.run_program(SETTINGS) as first:
            first.wait_for_window(MAIN_TITLE)
            display = self.desktop.another_display()
            second = ProgramRun(self.desktop, self.program, SETTINGS, display=display)
            try:
                wait_until(lambda: self.main_window_on(display, second.pid),
                           f"the second start's main window on {display}",
                           alive=second.check_alive)
                self.assertEqual(sorted(self.running_programs(first)), sorted([first.pid, second.pid]))
            finally:
                second.close()
            self.assertIsNone(first.process.poll(), "the first one still runs")

    def main_window_on(self, display, pid):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                              exact_title_pattern(MAIN_TITLE)],
                             env=dict(self.desktop.env, DISPLAY=display), capture_output=True,
                             text=True, stdin=subprocess.DEVNULL, timeout=15)
        return out.stdout.split()

    def other_program_in_front(self):
        other = self.desktop.spawn(["xmessage", "-center", "-title", OTHER_TITLE, "Hallo"])
        wid = wait_until(lambda: self.desktop.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{OTHER_TITLE}$"],
            check=False).split(), "the other program's window")[0]
        self.desktop.run(["xdotool", "windowactivate", "--sync", wid])
        self.assertEqual(self.active_window(), int(wid))
        return other

    def active_window(self):
        out = self.desktop.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out.isdigit() else None

    def running_programs(self, first):
        """PIDs of the desktop's processes that run the same program file as the first run (the
        program with the windows, which dorun hands over to)."""
        program = Path(os.readlink(f"/proc/{first.pid}/exe"))
        found = []
        for pid in processes_with_marker(self.desktop.marker):
            try:
                if Path(os.readlink(f"/proc/{pid}/exe")) == program:
                    found.append(pid)
            except OSError:
                pass
        return found
