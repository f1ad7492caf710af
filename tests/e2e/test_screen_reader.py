# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a blind user hears of the program through the Orca screen reader (its debug log)."""

from harness import ProgramTestCase, ScreenReader
from test_startup import MAIN_TITLE, settings_text

SETTINGS = settings_text(("Anna", "Bernd", "", ""), ("01.02.1960", "15.07.1962", "", ""),
                         "01.01.2000")
COUNTS_TODAY = ("Wir sind heute 8830 Tage verheiratet. Anna ist heute 23409 Tage alt. "
                "Bernd ist heute 22514 Tage alt.")


class ScreenReaderTest(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.reader = ScreenReader(self.desktop)
        self.addCleanup(self.reader.close)

    def test_counts_and_calendar_are_spoken(self):
        reader = self.reader
        with self.run_program(SETTINGS) as run:
            main = run.wait_for_window(MAIN_TITLE)
            # The window's title, then its counts as sentences, then the focused button.
            title = reader.wait_for(f"{MAIN_TITLE} frame.")
            heard = reader.wait_for(COUNTS_TODAY, title)
            self.assertEqual(heard, title + 1, "the counts come right after the title")
            heard = reader.wait_for("Ist ja fein! push button.", heard)

            # "Individuell": the calculator says which window it is and its counts.
            run.key(main, "Tab", "space")
            # The calculator has the same title: it is the window that comes when the main
            # window has gone.
            run.wait_for_window_gone(main)
            calculator = run.wait_for_window(MAIN_TITLE)
            title = reader.wait_for(f"{MAIN_TITLE} frame.", heard)
            heard = reader.wait_for("Datumsrechner. Wir sind dann 8830 Tage verheiratet. Anna ist "
                                    "dann 23409 Tage alt. Bernd ist dann 22514 Tage alt.", title)
            self.assertEqual(heard, title + 1, "the counts come right after the title")
            heard = reader.wait_for("Fertig push button.", heard)

            # Into the calendar (before "Fertig" in the tab order), and a day on.
            run.key(calculator, "shift+Tab")
            heard = reader.wait_for("Dienstag, 5. März 2024.", heard)
            run.key(calculator, "Right")
            heard = reader.wait_for("Mittwoch, 6. März 2024.", heard)
            run.key(calculator, "Down")
            heard = reader.wait_for("Mittwoch, 13. März 2024.", heard)
            self.assertNotIn("SPEECH: bad content sent to speak()", reader.log())

            # The count field of Anna, by its name, its count read once and whole; a typed
            # count moves the date, and the new date is said.
            run.key(calculator, "Tab", "Tab", "Tab")
            name = reader.wait_for("Anna, Tage dann text.", heard)
            heard = reader.wait_for(" 23417 selected.", name)
            self.assertEqual(heard, name + 1, "the count comes right after the field's name")
            run.type_text(calculator, "10000")
            run.key(calculator, "Return")
            heard = reader.wait_for("notification Freitag, 19. Juni 1987.", heard)
            self.assertEqual(reader.spoken().count(" 23417 selected."), 1, "said once")

            # On to the date field (past Bernd's count): its name and the whole date, selected
            # by the Tab so that typing replaces it.
            run.key(calculator, "Tab", "Tab")
            name = reader.wait_for("Gezieltes Datum text.", heard)
            heard = reader.wait_for(" 19.06.1987 selected.", name)
            self.assertEqual(heard, name + 1, "the date comes right after the field's name")
