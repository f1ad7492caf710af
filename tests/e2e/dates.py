# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Dates as the program writes them, reckoned here with Python's calendar."""

WEEKDAYS = ["Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"]
MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"]


def long_date(day):
    """The caption of a window for a day: "Dienstag, 5. März 2024"."""
    return f"{WEEKDAYS[day.weekday()]}, {day.day}. {MONTHS[day.month - 1]} {day.year}"


def month_of(day):
    """The calculator's month panel for a day: "März 2024"."""
    return f"{MONTHS[day.month - 1]} {day.year}"


def short_date(day):
    return day.strftime("%d.%m.%Y")
