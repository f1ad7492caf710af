# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the desktop sees of the program: the window class by which it matches windows to the
launcher entry, how the repaints reach the X server, and the window system it runs on where a
Wayland compositor answers."""

import re
import tempfile
from pathlib import Path

from harness import ProgramTestCase, wait_until
from test_startup import GREY, MAIN_TITLE, RED, married_count_shows, settings_text

DESKTOP_FILE = Path(__file__).resolve().parents[2] / "packaging" / "org.example.dorun.desktop"


class DesktopTest(ProgramTestCase):
    def test_window_class_does_not_follow_a_renamed_binary(self):
        startup_class = re.search(r"^StartupWMClass=(.*)$", DESKTOP_FILE.read_text(),
                                  re.MULTILINE).group(1)
        with tempfile.TemporaryDirectory() as folder:
            # dorun finds the program with its windows beside its real file, not by its name.
            renamed = Path(folder) / "umbenannt"
            renamed.symlink_to(Path(self.program).resolve())
            self.program = str(renamed)
            with self.run_program(settings_text(wedding="01.01.2000")) as run:
                main = run.wait_for_window(MAIN_TITLE)
                out = self.desktop.run(["xprop", "-id", str(main), "WM_CLASS"])
        self.assertEqual(re.findall(r'"([^"]*)"', out), ["umbenannt", startup_class])

    def test_repaints_go_through_the_connection(self):
        with self.run_program(settings_text(wedding="01.01.2000")) as run:
            main = run.wait_for_window(MAIN_TITLE)
            # Repaints have gone to the X server: the count, once drawn, has blinked.
            first = wait_until(
                lambda: [c for c in (RED, GREY) if married_count_shows(run, main, c)],
                "the married count drawn", timeout=5, alive=run.check_alive)
            other = GREY if first == [RED] else RED
            wait_until(lambda: married_count_shows(run, main, other),
                       f"the married count blinking to {other}", timeout=5, alive=run.check_alive)
            run.check_alive()
            maps = Path(f"/proc/{run.pid}/maps").read_text()
        # Qt's image shared with the X server is a memory file or a System V segment.
        self.assertNotIn("memfd:", maps)
        self.assertNotIn("SYSV", maps)


    def test_native_wayland_where_no_x_server_answers(self):
        """Under a Wayland compositor without XWayland (no DISPLAY, Qt's platform not chosen)
        the program runs on Wayland itself and its main window comes."""
        wayland = self.desktop.start_wayland_compositor()
        with self.run_program(settings_text(wedding="01.01.2000"),
                              env={"DISPLAY": None, "QT_QPA_PLATFORM": None,
                                   "WAYLAND_DISPLAY": wayland}) as run:
            run.accessible_window(MAIN_TITLE)
            maps = Path(f"/proc/{run.pid}/maps").read_text()
        self.assertIn("libqwayland", maps)
        self.assertNotIn("libqxcb", maps)

    def test_x11_where_an_x_server_answers_beside_wayland(self):
        """With XWayland beside the compositor, the program takes X11: there it places its
        windows and keeps the main window on top."""
        wayland = self.desktop.start_wayland_compositor()
        with self.run_program(settings_text(wedding="01.01.2000"),
                              env={"QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": wayland,
                                   "XDG_SESSION_TYPE": "wayland"}) as run:
            main = run.wait_for_window(MAIN_TITLE)
            self.assertIn("_NET_WM_STATE_ABOVE", run.window_state(main))
            maps = Path(f"/proc/{run.pid}/maps").read_text()
        self.assertIn("libqxcb", maps)
        self.assertNotIn("libqwayland", maps)
