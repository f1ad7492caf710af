# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The settings window, driven from outside: a household entered from the first start on."""

from datetime import date

from dates import long_date, short_date
from harness import (SCREEN_SIZE, FocusEvents, Form, HarnessError, ProgramTestCase,
                     controls_named, wait_until)
from test_calculator import BERECHNG, CalculatorTest, single_window
from test_startup import MAIN_TITLE, MISSING_WEDDING, MainWindowReader, days_since

SETTINGS_TITLE = "Einstellungen"
EINSTELL = Form.named("Einstell")
# Client-area positions: "Einstellungen" in the calculator; in the settings window the check
# box, "Speichern" and "Abbruch".
EINSTELLUNGEN = BERECHNG.centre("Einstellungen")
HOCH_WARNEN = EINSTELL.centre("HochWarnen")
SPEICHERN = EINSTELL.centre("BitBtn1")
ABBRUCH = EINSTELL.centre("BitBtn2")
# The window's place when first shown (its frame's top left corner).
DESIGNED_PLACE = EINSTELL.point("designedPosition")
# Where the user drags the window before saving.
DRAGGED_PLACE = (600, 300)

ANNA, BERT = date(1960, 2, 1), date(1985, 5, 20)
BERT_TYPED = date(1985, 5, 15)  # typed first; the drop-down then opens on its month
# Three days ahead: the reminder speaks once the lead days reach 3.
WEDDING = date(2000, 3, 8)
LEAD_DAYS = 3
DAY_ZERO_TEXT = "30.12.1899"
REMINDER = "Ihr habt in 3 Tagen Euren 24. Hochzeitstag!"


def keys_of(text):
    """[(section, key, value)] of an INI text, in file order; any other line is an error."""
    keys, section = [], None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line and section is not None:
            key, _, value = line.partition("=")
            keys.append((section, key, value))
        elif line.strip():
            raise AssertionError(f"a line that is neither section nor key: {line!r}")
    return keys


def box_text(run, box, title):
    """The one text of a message box."""
    labels = [c.name for c in run.window_controls(box, title) if c.role == "label" and c.name]
    if len(labels) != 1:
        raise HarnessError(f"expected one text in the box, found {labels}")
    return labels[0]


def open_settings(run, calculator):
    """Clicks "Einstellungen" in the calculator; returns the settings window once shown."""
    run.click(calculator, *EINSTELLUNGEN)
    return SettingsWindow(run, run.wait_for_window(SETTINGS_TITLE))


def refused_save(run, window):
    """Clicks "Speichern" for a save the program refuses; returns the text of its error box,
    closed with Return."""
    run.click(window.wid, *SPEICHERN)
    box = run.wait_for_window("Dorun")
    text = box_text(run, box, "Dorun")
    run.key(box, "Return")
    run.wait_for_window_gone(box)
    return text


def cancel_to_main_window(run, window):
    """Leaves the settings window with "Abbruch" and the calculator with its close box;
    returns the main window."""
    run.click(window.wid, *ABBRUCH)
    run.wait_for_window_gone(window.wid)
    calculator = run.wait_for_windows(lambda: single_window(run), "the calculator alone")
    run.key(calculator, "alt+F4")
    return run.wait_for_window(MAIN_TITLE)


class SettingsWindow:
    """The open settings window, its controls found by their accessible names. The controls
    are read once after each key or click sent to the program, however many are looked up;
    fresh=True reads them again, for a wait on what the program does by itself."""

    def __init__(self, run, wid):
        self.run, self.wid = run, wid
        self._controls, self._read_after = None, None

    def controls(self, fresh=False):
        if fresh or self._read_after != self.run.actions:
            self._controls = self.run.window_controls(self.wid, SETTINGS_TITLE)
            self._read_after = self.run.actions
        return self._controls

    def control(self, name, role="text", index=0, fresh=False):
        return controls_named(self.controls(fresh), name, role)[index]

    def text(self, name, fresh=False):
        return self.control(name, fresh=fresh).text

    def click(self, name, role="text", index=0):
        self.run.click_screen(*self.control(name, role, index).centre_on_screen())

    def replace_text(self, name, text):
        """Clicks into the field, selects all it holds and types text in its place."""
        self.click(name)
        self.run.key(self.wid, "ctrl+a")
        self.run.type_text(self.wid, text)
        wait_until(lambda: self.text(name, fresh=True) == text, f'"{text}" in "{name}"',
                   alive=self.run.check_alive)


class SettingsWindowTest(ProgramTestCase):
    def test_household_entered_saved_and_kept(self):
        """From a first start without a file: the names, dates and reminder entered in the
        settings window (one date picked from the drop-down calendar, the lead days stepped
        up) are saved as the fifteen keys, shown at once, and read at the next start without
        a warning; the window comes back at the place it was saved at. There, an impossible
        date is refused without a byte of the file changing."""
        with self.run_program(None) as run:
            box = run.wait_for_window("Warnung")
            self.assertEqual(box_text(run, box, "Warnung"), MISSING_WEDDING)
            run.key(box, "Return")
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            places = self.enter_and_save(run, calculator)
            saved = run.settings_file.read_bytes()
            self.check_saved_file(saved.decode(), places)
            self.check_main_window_after_save(run, calculator)

        with self.run_program(saved) as run:
            box, title = run.wait_for_new_window()
            self.assertEqual(title, "Information", "the reminder, and no warning, comes first")
            self.assertEqual(box_text(run, box, title), REMINDER)
            run.key(box, "Return")
            main = run.wait_for_window(MAIN_TITLE)
            self.assertEqual(self.main_rows(run, main), self.expected_rows())
            calculator = CalculatorTest.open_calculator(self, run, main)
            window = open_settings(run, calculator)
            self.assert_place(run, window.wid, places["settings"],
                              "opened again at the saved place")
            self.check_impossible_date_refused(run, window)

    def test_place_off_every_screen(self):
        """A stored place that no screen shows (a monitor removed since) brings the window,
        frame and all, wholly onto the screen; the file keeps the stored place."""
        stored = b"[Hochzeit]\nDatum=01.01.2000\n[Fenster_3]\nLinks=5000\nOben=4000\n"
        with self.run_program(stored) as run:
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            window = open_settings(run, calculator)

            def frame():
                left, top, width, height = run.client_geometry(window.wid)
                frame_left, frame_right, frame_top, frame_bottom = run.frame_extents(window.wid)
                return (left - frame_left, top - frame_top, left + width + frame_right,
                        top + height + frame_bottom)

            def on_the_screen():
                left, top, right, bottom = frame()
                return (0 <= left and 0 <= top and right <= SCREEN_SIZE[0]
                        and bottom <= SCREEN_SIZE[1])

            try:
                wait_until(on_the_screen, "the frame wholly on the screen", alive=run.check_alive)
            except HarnessError:
                self.fail(f"the frame lies at {frame()} on a screen of {SCREEN_SIZE}")
            self.assertEqual(run.settings_file.read_bytes(), stored)

    # ----- the first start

    def enter_and_save(self, run, calculator):
        """Fills the window as a user would and saves; returns the places of the calculator
        and of the settings window at the moment of the save."""
        window = open_settings(run, calculator)
        self.assert_place(run, window.wid, DESIGNED_PLACE, "first shown at the designed place")
        self.assertEqual(run.client_geometry(window.wid)[2:], EINSTELL.size())
        self.assertEqual(window.text("Geburtstag von Person 1"), DAY_ZERO_TEXT)
        # " 0" in the field (the window test checks it), read as the right-aligned field shows
        # it, without the blank.
        self.assertEqual(window.control("Tage im Voraus", "spin button").text, "0")

        window.replace_text("Name von Person 1", "Anna")
        window.replace_text("Geburtstag von Person 1", short_date(ANNA))
        window.replace_text("Name von Person 2", "Bert")
        self.pick_from_drop_down(run, window)
        window.replace_text("Hochzeitstag", short_date(WEDDING))

        run.click(window.wid, *HOCH_WARNEN)
        wait_until(lambda: window.control("Tage im Voraus", "spin button", fresh=True).enabled,
                   "the lead days enabled", alive=run.check_alive)
        for step in range(1, LEAD_DAYS + 1):
            window.click("Hochzählen", "push button")
            wait_until(lambda: window.control("Tage im Voraus", "spin button",
                                              fresh=True).text == str(step),
                       f"{step} lead days", alive=run.check_alive)

        self.desktop.run(["xdotool", "windowmove", "--sync", str(window.wid),
                          *map(str, DRAGGED_PLACE)])
        places = {"calculator": run.frame_origin(calculator),
                  "settings": run.frame_origin(window.wid)}
        self.assertNotEqual(places["settings"], DESIGNED_PLACE, "the window was moved")
        self.desktop.screenshot(self.artifacts / "e2e-settings-window.png", window.wid)

        run.click(window.wid, *SPEICHERN)
        box = run.wait_for_window("Information")
        self.assertEqual(box_text(run, box, "Information"), REMINDER)
        run.key(box, "Return")
        run.wait_for_window_gone(window.wid)
        return places

    def pick_from_drop_down(self, run, window):
        """Types Bert's first date, opens the drop-down calendar with the field's button and
        clicks another day of the month it opens on."""
        field = "Geburtstag von Person 2"
        focus = FocusEvents(self.desktop)
        try:
            window.replace_text(field, short_date(BERT_TYPED))
            # The program reports focus changes to us from now on.
            focus.wait_for("text", field, alive=run.check_alive)
            known = set(run.visible_windows())
            window.click("Geburtstag auswählen", "push button", index=1)
            drop_down, _ = run.wait_for_new_window(known)
            opened_on = focus.wait_for("table cell", alive=run.check_alive)
            self.assertEqual(opened_on.name, long_date(BERT_TYPED), "opens on the field's date")
            # Found from the window down: a dialog inside its field, holding the month's days.
            tree = window.controls(fresh=True)
            self.assertEqual([c.name for c in tree if c.role == "dialog"], ["Kalender"])
            days = [c.name for c in tree if c.role == "table cell"]
            self.assertEqual((len(days), days[14]), (31, long_date(BERT_TYPED)))

            # Directly under the field, its left edges in line, and wholly on the screen.
            field_left, field_top, _, field_height = window.control(field).screen_box
            left, top, width, height = run.client_geometry(drop_down)
            self.assertEqual((left, top), (field_left, field_top + field_height))
            self.assertTrue(0 <= left and left + width <= SCREEN_SIZE[0]
                            and 0 <= top and top + height <= SCREEN_SIZE[1],
                            f"on the screen: {(left, top, width, height)}")
            self.desktop.screenshot(self.artifacts / "e2e-settings-drop-down.png")

            days = {cell.name: cell for cell in opened_on.parent}
            extents = days[long_date(BERT)].queryComponent().getExtents(
                self.desktop.pyatspi().DESKTOP_COORDS)
            run.click_screen(extents.x + extents.width // 2, extents.y + extents.height // 2)
            run.wait_for_window_gone(drop_down)
        finally:
            focus.close()
        self.assertEqual(window.text(field), short_date(BERT))

    def check_saved_file(self, text, places):
        expected = [("Namen", "Name1", "Anna"), ("Namen", "Name2", "Bert"),
                    ("Namen", "Name3", ""), ("Namen", "Name4", ""),
                    ("Namen", "Datum1", short_date(ANNA)), ("Namen", "Datum2", short_date(BERT)),
                    ("Namen", "Datum3", DAY_ZERO_TEXT), ("Namen", "Datum4", DAY_ZERO_TEXT),
                    ("Hochzeit", "Datum", short_date(WEDDING)), ("Hochzeit", "Warnen", "1"),
                    ("Hochzeit", "Voraus", str(LEAD_DAYS)),
                    ("Fenster_2", "Links", str(places["calculator"][0])),
                    ("Fenster_2", "Oben", str(places["calculator"][1])),
                    ("Fenster_3", "Links", str(places["settings"][0])),
                    ("Fenster_3", "Oben", str(places["settings"][1]))]
        self.assertEqual(keys_of(text), expected, text)

    def check_main_window_after_save(self, run, calculator):
        self.assertEqual(run.visible_windows(), {calculator: MAIN_TITLE},
                         "the calculator alone, the settings window closed")
        run.key(calculator, "alt+F4")
        run.wait_for_window_gone(calculator)
        main = run.wait_for_window(MAIN_TITLE)
        self.assertEqual(self.main_rows(run, main), self.expected_rows())
        run.key(main, "Escape")
        self.assertEqual(run.wait_for_exit(), 0, run.output())

    # ----- the second start

    def check_impossible_date_refused(self, run, window):
        before = run.settings_snapshot()
        window.replace_text("Geburtstag von Person 1", "31.02.1970")
        self.assertEqual(refused_save(run, window), "'31.02.1970' ist kein gültiges Datum.")
        self.assertIn(window.wid, run.visible_windows(), "the window stays open")
        self.assertEqual(window.text("Geburtstag von Person 1"), "31.02.1970",
                         "with the entry as typed")
        self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")

        main = cancel_to_main_window(run, window)
        self.assertEqual(self.main_rows(run, main), self.expected_rows(), "nothing changed")
        run.key(main, "Escape")
        self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")

    # ----- helpers

    def assert_place(self, run, wid, place, what):
        """The window's frame comes to rest with its top left corner at place."""
        try:
            wait_until(lambda: run.frame_origin(wid) == place, what, alive=run.check_alive)
        except HarnessError:
            self.fail(f"{what}: the frame is at {run.frame_origin(wid)}, not at {place}")

    def expected_rows(self):
        return ({1: ("Anna ist heute", str(days_since(ANNA)), "Tage alt"),
                 2: ("Bert ist heute", str(days_since(BERT)), "Tage alt"), 3: None, 4: None},
                str(days_since(WEDDING)))

    def main_rows(self, run, main):
        reader = MainWindowReader(run, main)
        return {i: reader.row(i) for i in (1, 2, 3, 4)}, reader.married_count()
