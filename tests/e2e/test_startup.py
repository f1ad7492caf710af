# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's start and its main window, driven from outside on 5 March 2024."""

from datetime import date

from harness import SCREEN_SIZE, Form, ProgramTestCase, control_at, controls_named, wait_until

TODAY = date(2024, 3, 5)  # the faked day of every run
DAY_ZERO = date(1899, 12, 30)  # a date never read counts from here
MAIN_TITLE = "Dienstag, 5. März 2024"
MISSING_WEDDING = "Bearbeiten Sie bitte das Dialogfenster: Individuell - Einstellungen!"

MAIN = Form.named("Main")
# Each row of a person: name label, count label, unit label.
ROW_LABELS = ("Label1Name{}", "TageName{}", "Label1Tage{}")
RED, GREY = (255, 0, 0), (128, 128, 128)  # the two colours of the married count's blinking


def married_count_shows(run, main, colour):
    """Whether the married count is drawn in this colour (more than a few pixels of it)."""
    return run.desktop.colours_in(main, *MAIN.box("TageHochzeit")).get(colour, 0) > 20


def days_since(day):
    return (TODAY - day).days


def settings_text(names=("", "", "", ""), dates=("", "", "", ""), wedding=None, warnen="0",
                  voraus="0"):
    lines = ["[Namen]"]
    lines += [f"Name{i}={name}" for i, name in enumerate(names, 1)]
    lines += [f"Datum{i}={day}" for i, day in enumerate(dates, 1) if day is not None]
    lines += ["[Hochzeit]"]
    if wedding is not None:
        lines.append(f"Datum={wedding}")
    lines += [f"Warnen={warnen}", f"Voraus={voraus}", ""]
    return "\n".join(lines)


class MainWindowReader:
    """Reads the main window's rows through the accessibility bus."""

    def __init__(self, run, wid, title=MAIN_TITLE):
        self.controls = run.window_controls(wid, title)

    def row(self, person):
        """(name, count, unit) texts of a person's row, or None when the row is hidden."""
        places = [MAIN.top_left(label.format(person)) for label in ROW_LABELS]
        if not any(self.showing_at(*place) for place in places):
            return None
        return tuple(control_at(self.controls, "label", *place).name for place in places)

    def showing_at(self, left, top):
        return [c for c in self.controls if c.role == "label" and c.pos is not None
                and abs(c.pos[0] - left) <= 2 and abs(c.pos[1] - top) <= 2]

    def married_count(self):
        return control_at(self.controls, "label", *MAIN.top_left("TageHochzeit")).name


class StartTest(ProgramTestCase):
    def assert_ends_cleanly(self, run, before):
        self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")

    def test_a_box_comes_before_the_main_window(self):
        wedding = date(2000, 1, 1)
        anna, bert = date(1960, 2, 1), date(1985, 5, 15)
        cases = [
            dict(name="no file", settings=None, caption="Warnung", text=MISSING_WEDDING,
                 answer="Return",
                 rows={1: None, 2: None, 3: None, 4: None},
                 married=str(days_since(DAY_ZERO))),
            # Warnen is on, but the start stops at the bad date before the reminder.
            dict(name="bad stored date",
                 settings=settings_text(("Anna", "Bert", "", ""),
                                        ("31.02.1970", "15.05.1985", "", ""),
                                        "01.01.2000", "1", "400"),
                 caption="Dorun", text="'31.02.1970' ist kein gültiges Datum.", answer="click",
                 rows={i: (f"Label1Name{i}", str(days_since(DAY_ZERO)), "Tage alt")
                       for i in (1, 2, 3, 4)},
                 married=str(days_since(wedding))),
            # Dates read before the failure count, later ones stay at day zero.
            dict(name="empty stored date",
                 settings=settings_text(("Anna", "Bert", "Carl", ""),
                                        ("01.02.1960", "15.05.1985", "", ""), "01.01.2000"),
                 caption="Dorun", text="'' ist kein gültiges Datum.", answer="Return",
                 rows={1: ("Label1Name1", str(days_since(anna)), "Tage alt"),
                       2: ("Label1Name2", str(days_since(bert)), "Tage alt"),
                       3: ("Label1Name3", str(days_since(DAY_ZERO)), "Tage alt"),
                       4: ("Label1Name4", str(days_since(DAY_ZERO)), "Tage alt")},
                 married=str(days_since(wedding))),
            dict(name="reminder",
                 settings=settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""),
                                        "01.01.2000", "1", "400"),
                 caption="Information",
                 text="Ihr habt in 302 Tagen Euren 25. Hochzeitstag!",
                 answer="click",
                 rows={1: ("Anna ist heute", str(days_since(anna)), "Tage alt"),
                       2: None, 3: None, 4: None},
                 married=str(days_since(wedding))),
        ]
        for case in cases:
            with self.subTest(case["name"]):
                self.run_box_case(**case)

    def run_box_case(self, name, settings, caption, text, answer, rows, married):
        with self.run_program(settings) as run:
            self.check_box_case(run, settings, caption, text, answer, rows, married)

    def check_box_case(self, run, settings, caption, text, answer, rows, married):
        before = run.settings_snapshot()

        box, title = run.wait_for_new_window()
        self.assertEqual(title, caption, "the first window of the program")
        self.assertEqual(run.visible_windows(), {box: caption},
                         "nothing else is on the screen while the box is open")
        controls = run.window_controls(box, caption)
        self.assertEqual([c.name for c in controls if c.role == "label" and c.name], [text])
        buttons = [c for c in controls if c.role == "push button"]
        self.assertEqual([b.name for b in buttons], ["OK"])
        if answer == "click":
            run.click_screen(*buttons[0].centre_on_screen())
        else:
            run.key(box, answer)

        main, _ = run.wait_for_new_window(known={box})
        run.wait_for_title(main, MAIN_TITLE)
        run.wait_for_window_gone(box)
        self.assertEqual(run.visible_windows(), {main: MAIN_TITLE})
        reader = MainWindowReader(run, main)
        self.assertEqual({i: reader.row(i) for i in (1, 2, 3, 4)}, rows)
        self.assertEqual(reader.married_count(), married)

        run.key(main, "Escape")
        self.assert_ends_cleanly(run, before)
        if settings is None:
            self.assertEqual(before, {}, "a start without a file writes none")

    def test_main_window_shows_names_and_counts_of_the_day(self):
        born = {3: date(2020, 12, 24)}
        settings = settings_text(("Anna", "", "Jürgen", "Zoë"),
                                 ("01.02.1960", "15.05.1985", "24.12.2020", "06.03.2024"),
                                 "01.01.2000")
        with self.run_program(settings) as run:
            self.check_main_window(run, born)

    def check_main_window(self, run, born):
        before = run.settings_snapshot()

        main, _ = run.wait_for_new_window()
        run.wait_for_title(main, MAIN_TITLE)
        self.assertIn("_NET_WM_STATE_ABOVE", run.window_state(main), "on top at start")
        left, top, width, height = run.client_geometry(main)
        self.assertEqual((width, height), MAIN.size())
        # Centred with its frame: the client area lies a title bar's height below the middle.
        self.assertLessEqual(abs(left + width // 2 - SCREEN_SIZE[0] // 2), 10, "centred across")
        self.assertLessEqual(abs(top + height // 2 - SCREEN_SIZE[1] // 2), 30, "centred down")

        reader = MainWindowReader(run, main)
        expected = {
            1: ("Anna ist heute", "23409", "Tage alt"),
            2: None,
            3: ("Jürgen ist heute", str(days_since(born[3])), "Tage alt"),
            4: ("Zoë ist heute", "-1", "Tage alt"),
        }
        self.assertEqual({i: reader.row(i) for i in (1, 2, 3, 4)}, expected)
        self.assertEqual(reader.married_count(), "8830")
        for label in ("Wir sind heute", "Tage verheiratet"):
            self.assertEqual(len(controls_named(reader.controls, label, "label")), 1, label)
        buttons = {c.name: c for c in reader.controls if c.role == "push button"}
        self.assertEqual(set(buttons), {"Ist ja fein!", "Individuell", "Info"})
        self.assertTrue(buttons["Ist ja fein!"].focused, "Ist ja fein! has the focus")

        self.desktop.screenshot(self.artifacts / "e2e-main-window.png", main)
        self.check_heart_and_blinking(run, main)
        run.key(main, "Escape")
        self.assert_ends_cleanly(run, before)

    def check_heart_and_blinking(self, run, main):
        """The heart jumps from one side of the married count to the other; the count
        blinks between red and grey, and stays enabled for assistive tools throughout."""

        def walk():
            controls = run.window_controls(main, MAIN_TITLE)
            hearts = tuple(c.pos for c in controls if c.role == "image" and c.showing)
            return hearts, control_at(controls, "label", *MAIN.top_left("TageHochzeit")).enabled

        def look():
            # A walk of the tree takes many calls to the program, and a tick of the heart's
            # timer may fall between two of them; two walks in a row that agree show one
            # moment (the ticks are a second apart, a walk takes milliseconds).
            previous, current = None, walk()
            for _ in range(10):
                if current == previous:
                    break
                previous, current = current, walk()
            hearts, enabled = current
            self.assertEqual(len(hearts), 1, f"exactly one heart is showing: {hearts}")
            self.assertTrue(enabled, "the married count is never reported disabled")
            return hearts[0]

        heart = look()
        wait_until(lambda: look() != heart, "the heart to jump", timeout=5)
        wait_until(lambda: married_count_shows(run, main, RED), "the married count in red",
                   timeout=5)
        wait_until(lambda: married_count_shows(run, main, GREY) and look(),
                   "the married count in grey", timeout=5)

    def test_counts_follow_midnight_without_a_key(self):
        settings = settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000")
        wednesday = "Mittwoch, 6. März 2024"
        with self.run_program(settings, faked_moment="@2024-03-05 23:59:55",
                              env={"TZ": "Europe/Berlin"}) as run:
            before = run.settings_snapshot()
            main = run.wait_for_window(MAIN_TITLE)
            run.wait_for_title(main, wednesday, timeout=20)
            # One day more than on Tuesday (23409 and 8830, as the test of the day shows).
            reader = MainWindowReader(run, main, wednesday)
            self.assertEqual(reader.row(1), ("Anna ist heute", str(days_since(date(1960, 2, 1))
                                                                   + 1), "Tage alt"))
            self.assertEqual(reader.married_count(), str(days_since(date(2000, 1, 1)) + 1))
            run.key(main, "Escape")
            self.assert_ends_cleanly(run, before)

    def test_every_way_to_end_from_the_main_window(self):
        settings = settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000")
        ways = {
            "Escape": lambda s, w: s.key(w, "Escape"),
            "Enter on the default button": lambda s, w: s.key(w, "Return"),
            "space on the focused button": lambda s, w: s.key(w, "space"),
            "click on Ist ja fein!": lambda s, w: s.click(w, *MAIN.centre("BitBtn1")),
            "close box": lambda s, w: s.key(w, "alt+F4"),
        }
        for way, end in ways.items():
            with self.subTest(way), self.run_program(settings) as run:
                before = run.settings_snapshot()
                main = run.wait_for_window(MAIN_TITLE)
                end(run, main)
                self.assert_ends_cleanly(run, before)

    def test_escape_released_in_the_main_window_ends_the_program(self):
        # Escape pressed in the warning closes it (its "OK" is also the cancel button); the
        # main window comes up while the key is held and sees only the release.
        with self.run_program(None) as run:
            box = run.wait_for_window("Warnung")
            run.key_down(box, "Escape")
            main = run.wait_for_window(MAIN_TITLE)
            self.assertIsNone(run.process.poll(), "the press alone does not end the program")
            run.key_up(main, "Escape")
            self.assert_ends_cleanly(run, {})
