# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""DORUN.INI changed from outside while the program runs, as a synced folder brings another
computer's save (written beside the file, renamed over it): the windows take it in by
themselves, and the settings window merges it with what the user has typed."""

import os
from datetime import date

from dates import short_date
from harness import HarnessError, ProgramTestCase, controls_named, wait_until
from test_calculator import CalculatorTest
from test_settings_window import (SETTINGS_TITLE, SPEICHERN, box_text, keys_of,
                                  open_settings)
from test_startup import MAIN_TITLE, MainWindowReader, days_since, settings_text

ANNA, BERT, CARLA = date(1960, 2, 1), date(1985, 5, 15), date(1990, 7, 1)
WEDDING = "01.01.2000"
BEFORE = settings_text(("Anna", "Bert", "", ""), (short_date(ANNA), short_date(BERT), "", ""),
                       WEDDING)
# The other computer's save: Bert is now Berta, and Carla has come.
AFTER = settings_text(("Anna", "Berta", "Carla", ""),
                      (short_date(ANNA), short_date(BERT), short_date(CARLA), ""), WEDDING)


def rename_over(path, text):
    """Writes text beside the file and renames it over the file, as Syncthing and Nextcloud
    do."""
    temporary = path.with_name(".syncthing.DORUN.INI.tmp")
    temporary.write_text(text, encoding="utf-8")
    os.rename(temporary, path)


# The fields the tests look at in the settings window.
FIELDS = ("Name von Person 1", "Name von Person 2", "Name von Person 3",
          "Geburtstag von Person 3")


def shown(window, fields):
    """The fields' texts, from one reading of the window."""
    window.controls(fresh=True)
    return tuple(window.text(field) for field in fields)


def saved_value(run, section, key):
    return {(s, k): v for s, k, v in keys_of(run.settings_file.read_text())}[(section, key)]


class ReloadTest(ProgramTestCase):
    def test_rename_over_while_the_main_window_is_shown(self):
        """The main window shows the other computer's names and counts without being touched,
        and no box comes."""
        with self.run_program(BEFORE) as run:
            main = run.wait_for_window(MAIN_TITLE)
            self.assertEqual(MainWindowReader(run, main).row(2),
                             ("Bert ist heute", str(days_since(BERT)), "Tage alt"))
            self.assertIsNone(MainWindowReader(run, main).row(3))

            rename_over(run.settings_file, AFTER)

            expected = [("Berta ist heute", str(days_since(BERT)), "Tage alt"),
                        ("Carla ist heute", str(days_since(CARLA)), "Tage alt")]

            def rows_two_and_three():
                # The accessibility bus may show a row in part while it is being shown.
                try:
                    rows = MainWindowReader(run, main)
                    return [rows.row(2), rows.row(3)]
                except HarnessError:
                    return None

            try:
                wait_until(lambda: rows_two_and_three() == expected,
                           "Berta's and Carla's rows in the main window", alive=run.check_alive)
            except HarnessError:
                self.assertEqual(rows_two_and_three(), expected)
                raise
            self.assertEqual(run.visible_windows(), {main: MAIN_TITLE})

    def test_change_while_the_settings_window_holds_an_edit_of_another_field(self):
        """The other computer's Carla appears in the open window at once, the name typed here
        stays, and "Speichern" keeps both without asking."""
        with self.run_program(BEFORE) as run:
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            window = open_settings(run, calculator)
            window.replace_text("Name von Person 1", "Anne")

            rename_over(run.settings_file, AFTER)

            wait_until(lambda: shown(window, FIELDS) == ("Anne", "Berta", "Carla",
                                                         short_date(CARLA)),
                       "Berta and Carla beside Anne in the settings window",
                       alive=run.check_alive)

            run.click(window.wid, *SPEICHERN)
            run.wait_for_window_gone(window.wid)
            self.assertNotIn("Bestätigen", run.visible_windows().values())
            self.assertEqual(saved_value(run, "Namen", "Name1"), "Anne")
            self.assertEqual(saved_value(run, "Namen", "Name2"), "Berta")
            self.assertEqual(saved_value(run, "Namen", "Name3"), "Carla")

    def test_same_field_changed_on_both_sides_is_asked_at_the_save(self):
        """Typed here and changed there: the window keeps the typed name, and "Speichern" asks,
        naming the field; "Nein" leaves the file and the window as they are, "Ja" saves."""
        with self.run_program(BEFORE) as run:
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            window = open_settings(run, calculator)
            window.replace_text("Name von Person 2", "Bertram")

            rename_over(run.settings_file, AFTER)

            wait_until(lambda: shown(window, FIELDS) == ("Anna", "Bertram", "Carla",
                                                         short_date(CARLA)),
                       "Carla beside Bertram in the settings window", alive=run.check_alive)

            question = ("Name von Person 2 wurde inzwischen geändert: „Berta“ (hier "
                        "eingegeben: „Bertram“)\nTrotzdem speichern?")
            for answer in ("Nein", "Ja"):
                run.click(window.wid, *SPEICHERN)
                box = run.wait_for_window("Bestätigen")
                self.assertEqual(box_text(run, box, "Bestätigen"), question)
                [button] = controls_named(run.window_controls(box, "Bestätigen"), answer,
                                          "push button")
                run.click_screen(*button.centre_on_screen())
                run.wait_for_window_gone(box)
                if answer == "Nein":
                    self.assertEqual(saved_value(run, "Namen", "Name2"), "Berta")
                    self.assertIn(window.wid, run.visible_windows())
            run.wait_for_window_gone(window.wid)
            self.assertEqual(saved_value(run, "Namen", "Name2"), "Bertram")
            self.assertEqual(saved_value(run, "Namen", "Name3"), "Carla")
            self.assertNotIn(SETTINGS_TITLE, run.visible_windows().values())
