# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The date calculator, reached from the main window and driven from outside."""

from datetime import date

from dates import long_date, month_of
from harness import Form, ProgramTestCase, control_at, controls_at
from test_startup import MAIN, MAIN_TITLE, TODAY, settings_text

BERECHNG = Form.named("Berechng")
# Client-area positions in the main window and in the calculator.
INDIVIDUELL = MAIN.centre("BitBtn2")
COUNT_FIELDS = {row: BERECHNG.box(f"Edit2{name}") for row, name in
                (("Hochzeit", "Hochzeit"), (1, "Name1"), (2, "Name2"), (3, "Name3"), (4, "Name4"))}
SHOWN_ROWS = ("Hochzeit", 1, 3)  # persons 2 and 4 have no name: their rows are hidden
FERTIG = BERECHNG.centre("Fertig")

BORN = {1: date(1960, 2, 1), 3: date(2020, 12, 24)}
WEDDING = date(2000, 1, 1)
SETTINGS = settings_text(("Anna", "", "Carl", ""), ("01.02.1960", "", "24.12.2020", ""),
                         "01.01.2000")


def counts_on(day):
    """The shown count fields' texts on a day: a blank, then the days since the row's date."""
    dates = {"Hochzeit": WEDDING, 1: BORN[1], 3: BORN[3]}
    return {row: f" {(day - born).days}" for row, born in dates.items()}


def single_window(run):
    windows = run.visible_windows()
    return next(iter(windows)) if len(windows) == 1 else None


class CalculatorReader:
    """Reads the calculator through the accessibility bus."""

    def __init__(self, run, wid, title):
        self.controls = run.window_controls(wid, title)

    def count_fields(self):
        hidden = [row for row in COUNT_FIELDS if row not in SHOWN_ROWS
                  and controls_at(self.controls, "text", *COUNT_FIELDS[row][:2])]
        if hidden:
            raise AssertionError(f"rows {hidden} have no name and must be hidden")
        return {row: control_at(self.controls, "text", *COUNT_FIELDS[row][:2]).text
                for row in SHOWN_ROWS}

    def date_field(self):
        return control_at(self.controls, "text", *BERECHNG.top_left("MaskEdit1")).text

    def month_panel(self):
        return control_at(self.controls, "label", *BERECHNG.top_left("PanelDatum")).name


class CalculatorTest(ProgramTestCase):
    def test_typed_count_close_box_and_fertig(self):
        with self.run_program(SETTINGS) as run:
            before = run.settings_snapshot()
            main = run.wait_for_window(MAIN_TITLE)
            calculator = self.open_calculator(run, main)

            left, top, width, height = run.client_geometry(calculator)
            self.assertEqual((width, height), BERECHNG.size())
            reader = CalculatorReader(run, calculator, MAIN_TITLE)
            self.assertEqual(reader.count_fields(), counts_on(TODAY))
            self.assertEqual(reader.count_fields()[1], " 23409")
            self.assertEqual(reader.date_field(), " 05.03.2024")
            self.assertEqual(reader.month_panel(), "März 2024")

            # 10000 days of person 1, then "abc" as days married (which counts as 0): the
            # day, and the days married then.
            cases = [(1, "10000", date(1987, 6, 19), " -4579"),
                     ("Hochzeit", "abc", WEDDING, " 0")]
            for row, typed, day, married in cases:
                self.type_count(run, calculator, row, typed)
                run.wait_for_title(calculator, long_date(day))
                reader = CalculatorReader(run, calculator, long_date(day))
                self.assertEqual(reader.count_fields(), counts_on(day), typed)
                self.assertEqual(reader.count_fields()["Hochzeit"], married, typed)
                self.assertEqual(reader.date_field(), day.strftime(" %d.%m.%Y"), typed)
                self.assertEqual(reader.month_panel(), month_of(day))

            # The close box leads back to the main window, an ordinary window from now on.
            run.key(calculator, "alt+F4")
            run.wait_for_window_gone(calculator)
            main = run.wait_for_window(MAIN_TITLE)
            self.assertEqual(run.visible_windows(), {main: MAIN_TITLE})
            self.assertNotIn("_NET_WM_STATE_ABOVE", run.window_state(main))

            # Shown again, the calculator starts from today once more; "Fertig" ends it all.
            calculator = self.open_calculator(run, main)
            reader = CalculatorReader(run, calculator, MAIN_TITLE)
            self.assertEqual(reader.count_fields(), counts_on(TODAY))
            run.click(calculator, *FERTIG)
            self.assertEqual(run.wait_for_exit(), 0, run.output())
            self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")

    def open_calculator(self, run, main):
        """Clicks "Individuell"; returns the calculator's window once the main window is
        gone and the calculator shows today's date."""
        run.click(main, *INDIVIDUELL)
        run.wait_for_window_gone(main)
        # The main window leaves its stay-on-top state, which may give it a new X window for
        # a moment: wait until one window is left, the calculator.
        calculator = run.wait_for_windows(lambda: single_window(run), "the calculator alone")
        run.wait_for_title(calculator, MAIN_TITLE)
        return calculator

    def type_count(self, run, calculator, row, text):
        """Clicks into the row's count field, replaces its text, and presses Enter."""
        left, top, width, height = COUNT_FIELDS[row]
        run.click(calculator, left + width // 2, top + height // 2)
        run.key(calculator, "ctrl+a")
        run.type_text(calculator, text)
        run.key(calculator, "Return")
