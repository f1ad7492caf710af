# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes one line per month from January 0001 to December 9999, reckoned with Python's
datetime:

    year month day-number-of-the-first weekday-of-the-first days-in-the-month

The day number counts from 30 December 1899; the weekday runs 1 = Sunday to 7 = Saturday.
Every other day of a month follows from its first: day d has the day number of the first
plus d - 1, and its weekday lies d - 1 days on from that of the first. A line per month
instead of per day keeps the table small (3 MB instead of 100 MB) and quick to reckon."""

import sys
from datetime import date, timedelta

EPOCH = date(1899, 12, 30).toordinal()


def main():
    lines = []
    for year in range(date.min.year, date.max.year + 1):
        for month in range(1, 13):
            first = date(year, month, 1)
            last = date(year, 12, 31) if month == 12 else date(year, month + 1, 1) - timedelta(1)
            lines.append("%d %d %d %d %d\n" % (year, month, first.toordinal() - EPOCH,
                                                first.isoweekday() % 7 + 1, last.day))
    sys.stdout.write("".join(lines))


if __name__ == "__main__":
    main()
