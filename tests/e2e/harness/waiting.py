# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Waiting for something the program or the desktop does, with one error for a wait in vain."""

import time

WAIT_SECONDS = 15.0
POLL_SECONDS = 0.05


class HarnessError(AssertionError):
    """The program did not do what the test waited for."""


def wait_until(condition, what, timeout=WAIT_SECONDS, alive=None):
    """Polls condition() until it returns something truthy, and returns that.

    alive, if given, is called on each round and raises when the program under test is gone,
    so that a crash is reported at once instead of after the whole timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if alive is not None:
            alive(what)
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_SECONDS)
