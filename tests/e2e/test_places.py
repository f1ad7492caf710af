# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the windows come back: each window, moved by the user, is found at the same place
after every way through the windows; only the settings window's two buttons re-centre the
calculator. On a small screen with a panel, every window comes up wholly within the work
area."""

import time

from harness import SCREEN_SIZE, SCREEN_VARIABLE, HarnessError, ProgramTestCase, wait_until
from test_calculator import FERTIG, SETTINGS, CalculatorTest, single_window
from test_info import INFO_IN_CALCULATOR, INFO_IN_MAIN, OK
from test_settings_window import ABBRUCH, EINSTELLUNGEN, SETTINGS_TITLE, SPEICHERN
from test_startup import MAIN_TITLE

INFO_TITLE = "Info"
# Frame places the user drags the windows to: away from the centre and from each other.
MOVED = {"main": (40, 60), "calculator": (700, 420), "info": (300, 600), "settings": (120, 380)}


class PlacesTest(ProgramTestCase):
    def test_every_way_through_the_windows_keeps_their_places(self):
        with self.run_program(SETTINGS) as run:
            self.run_ = run
            places = {}
            main = run.wait_for_window(MAIN_TITLE)
            places["main"] = self.move(main, MOVED["main"])

            calculator = CalculatorTest.open_calculator(self, run, main)
            self.assert_centred(calculator, "the calculator, first shown")
            places["calculator"] = self.move(calculator, MOVED["calculator"])

            run.click(calculator, *INFO_IN_CALCULATOR)
            info = self.only_window(INFO_TITLE)
            places["info"] = self.move(info, MOVED["info"])

            run.click(info, *OK)
            main = self.only_window(MAIN_TITLE)
            self.assert_place(main, places["main"], "main window after Info and OK")

            calculator = CalculatorTest.open_calculator(self, run, main)
            self.assert_place(calculator, places["calculator"],
                              "calculator after Info, OK and Individuell")

            run.key(calculator, "alt+F4")
            main = self.only_window(MAIN_TITLE)
            self.assert_place(main, places["main"], "main window after the calculator's close box")

            run.click(main, *INFO_IN_MAIN)
            info = self.only_window(INFO_TITLE)
            self.assert_place(info, places["info"], "info window opened from the main window")

            run.key(info, "alt+F4")
            main = self.only_window(MAIN_TITLE)
            self.assert_place(main, places["main"], "main window after the info's close box")

            calculator = CalculatorTest.open_calculator(self, run, main)
            self.assert_place(calculator, places["calculator"],
                              "calculator after its close box and Individuell")

            settings = self.open_settings(calculator)
            places["settings"] = self.move(settings, MOVED["settings"])
            self.assert_place(calculator, places["calculator"], "calculator beside the settings")

            run.key(settings, "alt+F4")
            run.wait_for_window_gone(settings)
            self.assert_place(calculator, places["calculator"],
                              "calculator after the settings' close box")
            settings = self.open_settings(calculator)
            self.assert_place(settings, places["settings"], "settings opened again")

            run.click(settings, *ABBRUCH)
            run.wait_for_window_gone(settings)
            self.assert_centred(calculator, "the calculator after Abbruch")
            places["calculator"] = self.move(calculator, MOVED["calculator"])

            settings = self.open_settings(calculator)
            self.assert_place(settings, places["settings"], "settings opened after Abbruch")
            run.click(settings, *SPEICHERN)
            run.wait_for_window_gone(settings)
            self.assert_centred(calculator, "the calculator after Speichern")
            places["calculator"] = run.client_geometry(calculator)[:2]
            settings = self.open_settings(calculator)
            self.assert_place(settings, places["settings"], "settings at the place it was saved at")
            run.key(settings, "alt+F4")
            run.wait_for_window_gone(settings)

            run.click(calculator, *INFO_IN_CALCULATOR)
            info = self.only_window(INFO_TITLE)
            self.assert_place(info, places["info"], "info window opened from the calculator")
            run.click(info, *OK)
            main = self.only_window(MAIN_TITLE)
            self.assert_place(main, places["main"], "main window after the second Info and OK")
            calculator = CalculatorTest.open_calculator(self, run, main)
            self.assert_place(calculator, places["calculator"],
                              "re-centred calculator after Info, OK and Individuell")

            run.click(calculator, *FERTIG)
            self.assertEqual(run.wait_for_exit(), 0, run.output())

    # ----- helpers

    def only_window(self, title):
        """The program's one visible window, once it is the one titled so."""
        run = self.run_
        return run.wait_for_windows(
            lambda: (wid := single_window(run)) and run.window_title(wid) == title and wid,
            f'"{title}" alone', title=title)

    def open_settings(self, calculator):
        self.run_.click(calculator, *EINSTELLUNGEN)
        return self.run_.wait_for_window(SETTINGS_TITLE)

    def settled_place(self, wid):
        """The window's client place once it has stopped moving."""
        run = self.run_
        last = None
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            place = run.client_geometry(wid)[:2]
            if place == last:
                return place
            last = place
            time.sleep(0.2)
        raise HarnessError(f"window {wid} keeps moving: {last}")

    def move(self, wid, frame_place):
        """Moves the window as the user does through the window manager; returns its client
        place."""
        self.desktop.run(["xdotool", "windowmove", "--sync", str(wid), *map(str, frame_place)])
        return self.settled_place(wid)

    def assert_place(self, wid, place, what):
        run = self.run_
        try:
            wait_until(lambda: run.client_geometry(wid)[:2] == place, what, timeout=5,
                       alive=run.check_alive)
        except HarnessError:
            self.fail(f"{what}: the client area is at {run.client_geometry(wid)[:2]}, "
                      f"not at {place} where it was left")
        # It stays there: no correction comes after.
        self.assertEqual(self.settled_place(wid), place, what)

    def assert_centred(self, wid, what):
        run = self.run_
        left, top, width, height = run.client_geometry(wid)
        frame_left, frame_right, frame_top, frame_bottom = run.frame_extents(wid)
        centred = ((SCREEN_SIZE[0] - width - frame_left - frame_right) // 2 + frame_left,
                   (SCREEN_SIZE[1] - height - frame_top - frame_bottom) // 2 + frame_top)
        self.assert_place(wid, centred, what)


# A panel across the top of the small screen, as desktops have one.
PANEL_HEIGHT = 40
# The settings window's place, saved on a bigger monitor: on the small screen only its top
# left part would show.
SAVED_ON_A_BIGGER_MONITOR = SETTINGS + "[Fenster_3]\nLinks=800\nOben=600\n"


class SmallScreenTest(PlacesTest):
    """Run on a small screen (DORUN_E2E_SCREEN=1024x768)."""

    def test_every_window_wholly_within_the_work_area(self):
        self.assertEqual(SCREEN_SIZE, (1024, 768), f"{SCREEN_VARIABLE} sets the small screen")
        self.desktop.add_panel(PANEL_HEIGHT)
        with self.run_program(SAVED_ON_A_BIGGER_MONITOR) as run:
            self.run_ = run
            main = run.wait_for_window(MAIN_TITLE)
            self.assert_within_work_area(main, "the main window")
            calculator = CalculatorTest.open_calculator(self, run, main)
            self.assert_within_work_area(calculator, "the calculator")

            settings = self.open_settings(calculator)
            self.assert_within_work_area(settings, "the settings window at a place saved on a "
                                                   "bigger monitor")
            run.key(settings, "alt+F4")
            run.wait_for_window_gone(settings)

            # Left by the user with its bottom right part off the screen, the calculator comes
            # back wholly on it.
            self.move(calculator, (SCREEN_SIZE[0] - 150, SCREEN_SIZE[1] - 200))
            run.key(calculator, "alt+F4")
            main = self.only_window(MAIN_TITLE)
            run.click(main, *INFO_IN_MAIN)
            info = self.only_window(INFO_TITLE)
            self.assert_within_work_area(info, "the info window")
            run.click(info, *OK)
            main = self.only_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            self.assert_within_work_area(calculator, "the calculator left partly off the screen")

            run.click(calculator, *FERTIG)
            self.assertEqual(run.wait_for_exit(), 0, run.output())

    def assert_within_work_area(self, wid, what):
        run = self.run_
        left, top, width, height = self.desktop.work_area()

        def within():
            frame_left, frame_top, frame_right, frame_bottom = run.frame_rect(wid)
            return (left <= frame_left and top <= frame_top and frame_right <= left + width
                    and frame_bottom <= top + height)

        try:
            wait_until(within, f"{what} within the work area", timeout=5, alive=run.check_alive)
        except HarnessError:
            self.fail(f"{what}: its frame lies at {run.frame_rect(wid)}, not wholly within the "
                      f"work area {(left, top, left + width, top + height)}")
