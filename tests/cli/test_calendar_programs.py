# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calendar file as another program reads it: python3-recurring-ical-events (on the
icalendar library and dateutil's recurrence rules, as many calendar tools are) expands the
yearly events of `dorun --kalender -` for 2024-2030.

    /usr/bin/python3 test_calendar_programs.py path/to/dorun
"""

import datetime
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import icalendar
import recurring_ical_events

PROGRAM = None

# Anna, born 01.02.1960; Bernd, born 29.02.1972; married on 29.02.2000; the reminder on with
# a lead of 3 days.
HOUSEHOLD = """[Namen]
Name1=Anna
Datum1=01.02.1960
Name2=Bernd
Datum2=29.02.1972
[Hochzeit]
Datum=29.02.2000
Warnen=1
Voraus=3
"""


def calendar_of(settings):
    with tempfile.TemporaryDirectory() as home:
        folder = Path(home, "dorun")
        folder.mkdir()
        (folder / "DORUN.INI").write_text(settings)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_CONFIG_HOME=home, XDG_DATA_HOME=f"{home}/data", HOME=home,
                   QT_QPA_PLATFORM="xcb")
        result = subprocess.run([PROGRAM, "--kalender", "-"], env=env, capture_output=True,
                                timeout=20, check=True)
        return result.stdout


class CalendarProgramsTest(unittest.TestCase):
    def test_yearly_and_round_days_expanded_for_2024_to_2030(self):
        calendar = icalendar.Calendar.from_ical(calendar_of(HOUSEHOLD))
        events = recurring_ical_events.of(calendar).between(datetime.date(2024, 1, 1),
                                                            datetime.date(2031, 1, 1))
        found = sorted((str(event["DTSTART"].dt), str(event["SUMMARY"])) for event in events)
        leap_years = {2024, 2028}
        expected = []
        for year in range(2024, 2031):
            leap_day = f"{year}-02-{29 if year in leap_years else 28}"
            expected += [(f"{year}-02-01", "Geburtstag von Anna"),
                         (leap_day, "Geburtstag von Bernd"), (leap_day, "Hochzeitstag")]
        expected += [
            ("2025-10-17", "Anna ist 24.000 Tage alt"),
            ("2028-07-13", "Anna ist 25.000 Tage alt"),
            ("2024-03-07", "Bernd ist 19.000 Tage alt"),
            ("2026-12-02", "Bernd ist 20.000 Tage alt"),
            ("2029-08-28", "Bernd ist 21.000 Tage alt"),
            ("2024-10-20", "Ihr seid 9.000 Tage verheiratet"),
            ("2027-07-17", "Ihr seid 10.000 Tage verheiratet"),
            ("2030-04-12", "Ihr seid 11.000 Tage verheiratet"),
        ]
        self.assertEqual(found, sorted(expected))
        # Every one of them all day, with its alarm three days ahead.
        for event in events:
            self.assertIsInstance(event["DTSTART"].dt, datetime.date)
            self.assertNotIsInstance(event["DTSTART"].dt, datetime.datetime)
            alarms = [c for c in event.subcomponents if c.name == "VALARM"]
            self.assertEqual([(str(a["ACTION"]), a["TRIGGER"].dt) for a in alarms],
                             [("DISPLAY", datetime.timedelta(days=-3))])

    def test_calendar_properties(self):
        calendar = icalendar.Calendar.from_ical(calendar_of(HOUSEHOLD))
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        self.assertTrue(str(calendar["PRODID"]).startswith("-//Dorun-Projekt//Dorun "))
        self.assertEqual(str(calendar["X-WR-CALNAME"]), "Dorun")
        uids = [str(event["UID"]) for event in calendar.walk("VEVENT")]
        self.assertEqual(len(uids), len(set(uids)), "every UID once")


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
