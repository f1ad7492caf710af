# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the real, built program the way a person does.

A Desktop (desktop.py) is a private X screen with the openbox window manager and a D-Bus
session bus that carries the accessibility bus; the X server's window events are recorded
(xevents.py). On it, each ProgramRun (program.py) starts the program under a faked clock with
a settings folder of its own. Tests wait for windows by their exact titles (waiting.py), send
keys and clicks through xdotool, read the controls through AT-SPI (atspi.py), find them where
the window's form puts them (forms.py), and hear them through the Orca screen reader
(orca.py). Everything is stopped by the PIDs the harness started and the helpers those
started (processes.py), also after a failure or a timeout.

Every name is importable from here, as `from harness import ProgramTestCase`; a module is
loaded when one of its names is first used, so that a script that needs the desktop alone
loads neither AT-SPI nor Orca. Run with /usr/bin/python3: it has pyatspi.
"""

import importlib

_NAMES = {
    "waiting": ("WAIT_SECONDS", "POLL_SECONDS", "HarnessError", "wait_until"),
    "processes": ("MARKER_VARIABLE", "end_with_parent", "descendants", "processes_with_marker",
                  "is_running", "stop_pids", "stop_process"),
    "xevents": ("XEventLog",),
    "desktop": ("SCREEN", "SCREEN_SIZE", "SCREEN_VARIABLE", "VISIBLE_VARIABLE", "Desktop",
                "shared_desktop", "close_shared_desktop"),
    "program": ("FAKED_MOMENT", "exact_title_pattern", "faketime_library", "ProgramRun",
                "ProgramTestCase"),
    "atspi": ("AccessibleProgram", "Control", "FocusEvents", "control_at", "controls_at",
              "controls_named"),
    "forms": ("Form",),
    "orca": ("ScreenReader",),
}
_MODULE_OF = {name: module for module, names in _NAMES.items() for name in names}
__all__ = sorted(_MODULE_OF)


def __getattr__(name):
    module = _MODULE_OF.get(name)
    if module is None:
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
    value = getattr(importlib.import_module(f".{module}", __name__), name)
    globals()[name] = value
    return value
