# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes one line per day from 0001-01-01 to 9999-12-31, reckoned with Python's datetime:

    day-number day-of-week dd.mm.yyyy read-back-day-number

The day number counts from 30 December 1899; the day of the week runs 1 = Sunday to
7 = Saturday. The last column is the day that the "dd.mm.yyyy" text reads back as: the same
day, also in the years below 100, whose four digits are meant as written.
"""

import sys
from datetime import date

EPOCH = date(1899, 12, 30).toordinal()


def month_lines(year, month):
    first = date(year, month, 1)
    if month == 12:
        following = date(year, 12, 31).toordinal() + 1
    else:
        following = date(year, month + 1, 1).toordinal()
    number = first.toordinal() - EPOCH
    read_back = number
    weekday = first.isoweekday() % 7  # 0 = Sunday
    lines = []
    for day in range(1, following - first.toordinal() + 1):
        lines.append(
            "%d %d %02d.%02d.%04d %d\n" % (number, weekday + 1, day, month, year, read_back)
        )
        number += 1
        read_back += 1
        weekday = (weekday + 1) % 7
    return lines


def main():
    # Few large writes: the table is about 100 MB.
    out = sys.stdout.buffer
    for century in range(0, 100):
        lines = []
        for year in range(max(century * 100, date.min.year), century * 100 + 100):
            for month in range(1, 13):
                lines += month_lines(year, month)
        out.write("".join(lines).encode("ascii"))


if __name__ == "__main__":
    main()
