# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The pictures of the real program that the metainfo and the README show.

They are written to $DORUN_E2E_ARTIFACTS/screenshots; `make screenshots` copies them into
packaging/screenshots."""

from harness import ProgramTestCase
from test_calculator import INDIVIDUELL, single_window
from test_startup import MAIN_TITLE, settings_text

HOUSEHOLD = settings_text(("Anna", "Bernd", "Clara", "David"),
                          ("01.02.1960", "17.08.1958", "24.12.1990", "03.05.1993"), "12.06.1987")


class ScreenshotTest(ProgramTestCase):
    def test_main_window_and_calculator(self):
        folder = self.artifacts / "screenshots"
        with self.run_program(HOUSEHOLD) as run:
            main = run.wait_for_window(MAIN_TITLE)
            self.take(run, main, folder / "hauptfenster.png")

            run.click(main, *INDIVIDUELL)
            run.wait_for_window_gone(main)
            calculator = run.wait_for_windows(lambda: single_window(run),
                                              "the calculator alone")
            run.wait_for_title(calculator, MAIN_TITLE)
            self.take(run, calculator, folder / "rechner.png")

    def take(self, run, wid, path):
        """A picture of the window's client area, without time stamps in the file, so that
        an unchanged window gives an unchanged file."""
        path.parent.mkdir(parents=True, exist_ok=True)
        run.activate(wid)
        self.desktop.run(["import", "-window", str(wid), "-strip", str(path)])
        width, height, colours = self.desktop.run(
            ["identify", "-format", "%w %h %k", str(path)]).split()
        self.assertEqual((int(width), int(height)), tuple(run.client_geometry(wid)[2:]), path)
        # A window drawn in full, not a blank or half-painted one.
        self.assertGreater(int(colours), 16, path)
