# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The settings file's protection in the real program."""

from datetime import date

from harness import ProgramTestCase, controls_named
from test_calculator import CalculatorTest
from test_settings_window import (SPEICHERN, box_text, cancel_to_main_window, open_settings,
                                  refused_save)
from test_startup import MAIN_TITLE, MainWindowReader, days_since, settings_text

# The largest file the program may write (ulimit -f), and a settings file just below it: a
# save adds the window places, so it must go beyond the limit.
FILE_SIZE_LIMIT = 8192
WRITE_REFUSED = "Kann nicht nach DORUN.INI schreiben."
CHANGED_MEANWHILE = "DORUN.INI wurde inzwischen geändert. Trotzdem speichern?"


def settings_near_the_limit():
    text = settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000")
    padding = FILE_SIZE_LIMIT - 16 - len(text.encode())
    return (text + "; " + "x" * padding + "\n").encode()


class SettingsFileTest(ProgramTestCase):
    def test_a_save_beyond_the_file_size_limit_fails_and_the_program_goes_on(self):
        """A save that runs into the file-size limit fails with the write error instead of
        ending the program (the kernel's SIGXFSZ), and the old file stays whole."""
        old = settings_near_the_limit()
        self.assertLess(len(old), FILE_SIZE_LIMIT)
        with self.run_program(old, file_size_limit=FILE_SIZE_LIMIT) as run:
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            window = open_settings(run, calculator)
            window.replace_text("Name von Person 1", "Annabell")
            self.assertEqual(refused_save(run, window), WRITE_REFUSED)
            self.assertIn(window.wid, run.visible_windows(), "the window stays open")
            self.assertEqual(window.text("Name von Person 1"), "Annabell")
            self.assertEqual(run.settings_file.read_bytes(), old)
            self.assertEqual(sorted(p.name for p in run.settings_file.parent.iterdir()),
                             ["DORUN.INI", "DORUN.INI.lock"], "no temporary file is left")

            main = cancel_to_main_window(run, window)
            self.assertEqual(MainWindowReader(run, main).row(1),
                             ("Anna ist heute", str(days_since(date(1960, 2, 1))), "Tage alt"),
                             "the household as it was")
            run.key(main, "Escape")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
            self.assertEqual(run.settings_file.read_bytes(), old)

    def test_a_save_over_an_unreadable_outside_change_asks_first(self):
        """Another program saves, while the settings window is open, a file the program cannot
        read: the windows keep what they show, and "Speichern" asks before it overwrites that
        save. "Nein" writes nothing and keeps the window with what was typed; "Ja" saves it."""
        ours = settings_text(("Anna", "Bernd", "", ""), ("01.02.1960", "15.07.1962", "", ""),
                             "01.01.2000").encode()
        theirs = ours.replace(b"Datum2=15.07.1962", b"Datum2=31.02.1962")
        with self.run_program(ours) as run:
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            window = open_settings(run, calculator)
            window.replace_text("Name von Person 3", "Carla")
            run.settings_file.write_bytes(theirs)

            self.answer_save(run, window, "Nein")
            self.assertEqual(run.settings_file.read_bytes(), theirs)
            self.assertIn(window.wid, run.visible_windows(), "the window stays open")
            self.assertEqual(window.text("Name von Person 3"), "Carla")
            self.assertEqual(window.text("Geburtstag von Person 2"), "15.07.1962")

            self.answer_save(run, window, "Ja")
            run.wait_for_window_gone(window.wid)
            saved = run.settings_file.read_text()
            self.assertIn("Datum2=15.07.1962\n", saved, "the window's values are saved")
            self.assertIn("Name3=Carla\n", saved)

    def answer_save(self, run, window, button):
        """Clicks "Speichern", reads the question and answers it with the button."""
        run.click(window.wid, *SPEICHERN)
        box = run.wait_for_window("Bestätigen")
        self.assertEqual(box_text(run, box, "Bestätigen"), CHANGED_MEANWHILE)
        [answer] = controls_named(run.window_controls(box, "Bestätigen"), button, "push button")
        run.click_screen(*answer.centre_on_screen())
        run.wait_for_window_gone(box)
