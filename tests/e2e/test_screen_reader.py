# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a blind user hears of the program through the Orca screen reader (its debug log)."""

from harness import ProgramTestCase, ScreenReader
from test_info import program_version
from test_settings_window import SETTINGS_TITLE, keys_of
from test_startup import MAIN_TITLE, settings_text

SETTINGS = settings_text(("Anna", "Bernd", "", ""), ("01.02.1960", "15.07.1962", "", ""),
                         "01.01.2000")
COUNTS_TODAY = ("Wir sind heute 8830 Tage verheiratet. Anna ist heute 23409 Tage alt. "
                "Bernd ist heute 22514 Tage alt.")
COUNTS_THEN = ("Datumsrechner. Wir sind dann 8830 Tage verheiratet. Anna ist dann 23409 Tage "
               "alt. Bernd ist dann 22514 Tage alt.")
CALENDAR_ENTERED = ("Monatskalender, Tag mit den Pfeiltasten wählen, Monat mit Bild auf und "
                    "Bild ab, Jahr mit Strg und Bild auf oder Bild ab.")
# What Orca says of Ctrl+A in a text.
ALL_SELECTED = "entire document selected"
# A date field's description, after its hint: the key of its calendar.
DATE_FIELD_DESCRIBED = "Geburtstag eintragen, Kalender mit Alt und Pfeil nach unten."
# The reminder on, 20 days ahead: the wedding typed later, three days ahead, is announced.
REMINDING = settings_text(("Anna", "Bernd", "", ""), ("01.02.1960", "15.07.1962", "", ""),
                          "01.01.2000", warnen="1", voraus="20")
INSTRUCTIONS = ("Geben Sie bitte Namen und Geburtsdaten ein! Das Hochzeitsdatum muß angegeben "
                "werden. Leere Namensfelder bewirken, daß das Namensfeld später nicht angezeigt "
                "wird. Achten Sie darauf, daß die eingegebenen Namen genau ins Fenster passen.")
# The settings window's controls in tab order from "Abbruch", as each is said when it gets
# the focus.
SETTINGS_CONTROLS = ["Name von Person 1 text.", "Geburtstag von Person 1 text.",
                     "Name von Person 2 text.", "Geburtstag von Person 2 text.",
                     "Name von Person 3 text.", "Geburtstag von Person 3 text.",
                     "Name von Person 4 text.", "Geburtstag von Person 4 text.",
                     "Hochzeitstag text.", "Hochzeitstag ankündigen check box checked.",
                     "Tage im Voraus 20 spin button.", "Speichern push button.",
                     "Abbruch push button."]


def said_together(reader, first, second, after):
    """Waits until Orca has said both utterances, next to each other in either order (a
    window's title and its description come in the order Orca chooses); returns the number of
    utterances up to the later one."""
    one = reader.wait_for(first, after)
    other = reader.wait_for(second, after)
    if abs(one - other) != 1:
        raise AssertionError(f"{first!r} and {second!r} are not said together: "
                             f"{reader.spoken()[after:]}")
    return max(one, other)


def said_in_order(reader, utterances, after):
    """Waits until Orca has said these utterances in this order, others between them allowed;
    returns the number of utterances up to the last one."""
    for utterance in utterances:
        after = reader.wait_for(utterance, after)
    return after


class ScreenReaderTest(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.reader = ScreenReader(self.desktop, self.artifacts / f"orca-{self.id()}.log")
        self.addCleanup(self.reader.close)

    def test_counts_and_calendar_are_spoken(self):
        reader = self.reader
        with self.run_program(SETTINGS) as run:
            main = run.wait_for_window(MAIN_TITLE)
            # The window's title, then its counts as sentences, then the focused button.
            heard = said_together(reader, f"{MAIN_TITLE} frame.", COUNTS_TODAY, 0)
            heard = reader.wait_for("Ist ja fein! push button.", heard)

            # "Individuell": the calculator says which window it is and its counts.
            run.key(main, "Tab", "space")
            # The calculator has the same title: it is the window that comes when the main
            # window has gone.
            run.wait_for_window_gone(main)
            calculator = run.wait_for_window(MAIN_TITLE)
            heard = said_together(reader, f"{MAIN_TITLE} frame.", COUNTS_THEN, heard)
            heard = reader.wait_for("Fertig push button.", heard)

            # Into the calendar (before "Fertig" in the tab order), and a day on.
            run.key(calculator, "shift+Tab")
            heard = reader.wait_for("Dienstag, 5. März 2024.", heard)
            # Entering it says what it is; the moves after say their dates alone.
            heard = reader.wait_for(CALENDAR_ENTERED, heard)
            run.key(calculator, "Right")
            heard = reader.wait_for("Mittwoch, 6. März 2024.", heard)
            run.key(calculator, "Down")
            heard = reader.wait_for("Mittwoch, 13. März 2024.", heard)
            # Across the month's edge and back, by week, by month.
            for key, day in (("Up", "Mittwoch, 6. März 2024."), ("Up", "Mittwoch, 28. Februar 2024."),
                             ("Down", "Mittwoch, 6. März 2024."),
                             ("Down", "Mittwoch, 13. März 2024."),
                             ("Next", "Samstag, 13. April 2024."),
                             ("Prior", "Mittwoch, 13. März 2024.")):
                run.key(calculator, key)
                heard = reader.wait_for(day, heard)
            self.assertNotIn("SPEECH: bad content sent to speak()", reader.log())
            self.assertEqual(reader.spoken().count(CALENDAR_ENTERED), 1)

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

    def test_settings_and_info_windows_are_spoken(self):
        """The settings window read on opening with its instructions, each control named as
        the Tab reaches it, the lead days stepped aloud, the drop-down calendar opened and
        moved in by day, month and year, typed dates echoed, a refused save's error and a
        save's reminder; the info window's name, version and notice."""
        reader = self.reader
        with self.run_program(REMINDING) as run:
            main = run.wait_for_window(MAIN_TITLE)
            heard = reader.wait_for("Ist ja fein! push button.")
            run.key(main, "Tab")
            heard = reader.wait_for("Individuell push button.", heard)
            run.key(main, "Tab")
            heard = reader.wait_for("Info push button.", heard)
            run.key(main, "space")
            info = run.wait_for_window("Info")
            version = program_version(self.program)
            heard = said_together(reader, "Info frame.", f"Dorun. Version {version}. Freie "
                                  "Software für den Hausgebrauch.", heard)
            run.key(info, "Tab", "Return")
            run.wait_for_window_gone(info)
            main = run.wait_for_window(MAIN_TITLE)
            # The main window's focus is back on "Info".
            heard = reader.wait_for("Info push button.", heard)
            run.key(main, "shift+Tab")
            heard = reader.wait_for("Individuell push button.", heard)
            run.key(main, "space")
            run.wait_for_window_gone(main)
            calculator = run.wait_for_window(MAIN_TITLE)
            heard = reader.wait_for("Fertig push button.", heard)
            # By keys, as a blind user opens it (a click lets Orca take the new window as known
            # before it is told of it, and then it says nothing of the window).
            run.key(calculator, "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
            heard = reader.wait_for("Einstellungen push button.", heard)
            run.key(calculator, "space")
            window = run.wait_for_window(SETTINGS_TITLE)
            heard = said_together(reader, f"{SETTINGS_TITLE} frame.", INSTRUCTIONS, heard)
            heard = reader.wait_for("Abbruch push button.", heard)

            def focus(key, utterance):
                nonlocal heard
                run.key(window, key)
                heard = reader.wait_for(utterance, heard)

            def select_all():
                # Orca names a selection by the last key it has heard when the program reports
                # it: a key sent before then would have it read the selected number instead.
                focus("ctrl+a", ALL_SELECTED)

            # Every control, by its name and role, and what it holds.
            for control in SETTINGS_CONTROLS:
                focus("Tab", control)
                if control == "Name von Person 1 text.":
                    self.assertEqual(reader.spoken()[heard], "Anna selected.")
                if control == "Geburtstag von Person 2 text.":
                    self.assertEqual(reader.spoken()[heard], "15.07.1962 selected.")
                    heard = reader.wait_for(DATE_FIELD_DESCRIBED, heard)

            # The lead days: every step says its value, once.
            focus("shift+Tab", "Speichern push button.")
            focus("shift+Tab", "Tage im Voraus 20 spin button.")
            steps_from = heard
            for key, value in (("Up", "21"), ("Up", "22"), ("Down", "21")):
                focus(key, value)
            # Emptied, they are said to be empty, as no save takes them; the first step from
            # there is said once too.
            select_all()
            run.key(window, "BackSpace")
            focus("shift+Tab", "Hochzeitstag ankündigen check box checked.")
            focus("Tab", "Tage im Voraus   spin button.")
            self.assertEqual(reader.spoken()[heard], "leer.")
            focus("Up", "1")
            select_all()
            run.type_text(window, "21")
            heard = said_in_order(reader, ["2 ", "1 "], heard)
            numbers = [said for said in reader.spoken()[steps_from:heard]
                       if said.strip("-").isdigit()]
            self.assertEqual(numbers, ["21", "22", "21", "1"], "each step said once, and no 0")

            # The drop-down calendar of Bernd's birthday, opened on his date; a day, a month and
            # a year on, a month back, and picked with Enter.
            for control in reversed(SETTINGS_CONTROLS[3:10]):
                focus("shift+Tab", control)
            focus("alt+Down", "Kalender dialog")
            heard = said_in_order(reader, ["Sonntag, 15. Juli 1962.", CALENDAR_ENTERED], heard)
            for key, day in (("Right", "Montag, 16. Juli 1962."),
                             ("Next", "Donnerstag, 16. August 1962."),
                             ("ctrl+Next", "Freitag, 16. August 1963."),
                             ("Prior", "Dienstag, 16. Juli 1963.")):
                focus(key, day)
            focus("Return", "Geburtstag von Person 2 text.")
            heard = reader.wait_for("16.07.1963.", heard)

            # An absent person's date, 30.12.1899, is no real date: the calendar opens on
            # today. An incomplete date is read with its empty positions, and said to be so.
            focus("Tab", "Name von Person 3 text.")
            focus("Tab", "Geburtstag von Person 3 text.")
            focus("alt+Down", "Kalender dialog")
            heard = said_in_order(reader, ["Dienstag, 5. März 2024.", CALENDAR_ENTERED], heard)
            focus("Escape", "Geburtstag von Person 3 text.")
            run.type_text(window, "0501")
            heard = said_in_order(reader, [f"{digit} " for digit in "0501"], heard)
            focus("Tab", "Name von Person 4 text.")
            focus("shift+Tab", "Geburtstag von Person 3 text.")
            self.assertEqual(reader.spoken()[heard:heard + 2],
                             ["05.01.     selected.", "unvollständig, " + DATE_FIELD_DESCRIBED])
            focus("shift+Tab", "Name von Person 3 text.")
            focus("shift+Tab", "Geburtstag von Person 2 text.")

            # An impossible date typed for Anna: each digit echoed, the save refused aloud, and
            # the field read back with what was typed.
            focus("shift+Tab", "Name von Person 2 text.")
            focus("shift+Tab", "Geburtstag von Person 1 text.")
            run.type_text(window, "31021970")
            heard = said_in_order(reader, [f"{digit} " for digit in "31021970"], heard)
            run.key(window, "Return")
            heard = said_in_order(reader, ["alert Dorun.", "'31.02.1970' ist kein gültiges Datum.",
                                           "OK push button."], heard)
            box = run.wait_for_window("Dorun")
            run.key(box, "Return")
            run.wait_for_window_gone(box)
            heard = said_in_order(reader, ["Geburtstag von Person 1 text.", "31.02.1970."], heard)

            # Anna's date mended, the wedding typed three days ahead: saved, and the reminder
            # said.
            focus("shift+Tab", "Name von Person 1 text.")
            focus("Tab", "Geburtstag von Person 1 text.")
            run.type_text(window, "01021960")
            heard = said_in_order(reader, [f"{digit} " for digit in "01021960"], heard)
            for control in SETTINGS_CONTROLS[2:9]:
                focus("Tab", control)
            run.type_text(window, "08032000")
            heard = said_in_order(reader, [f"{digit} " for digit in "08032000"], heard)
            run.key(window, "Return")
            said_in_order(reader, ["alert Information.",
                                   "Ihr habt in 3 Tagen Euren 24. Hochzeitstag!",
                                   "OK push button."], heard)
            box = run.wait_for_window("Information")
            run.key(box, "Return")
            run.wait_for_window_gone(window)
            saved = dict(((section, key), value) for section, key, value
                         in keys_of(run.settings_file.read_text()))
            self.assertEqual((saved[("Namen", "Datum1")], saved[("Namen", "Datum2")],
                              saved[("Hochzeit", "Datum")], saved[("Hochzeit", "Voraus")]),
                             ("01.02.1960", "16.07.1963", "08.03.2000", "21"))
