# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's command line, answered on the terminal without any display.

    /usr/bin/python3 test_command_line.py path/to/dorun VERSION

Every run has no DISPLAY and no WAYLAND_DISPLAY but asks for Qt's X11 platform: had the
program started Qt before answering, Qt would abort for want of a display.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

PROGRAM = None
VERSION = None


def run(*arguments, **variables):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C", **variables)
    return subprocess.run([PROGRAM, *arguments], env=env, capture_output=True, timeout=20)


class CommandLineTest(unittest.TestCase):
    def test_answers_on_standard_output(self):
        cases = [
            (["--help"], "Aufruf: dorun [OPTION]\n"),
            (["-h"], "Aufruf: dorun [OPTION]\n"),
            (["--version"], f"dorun {VERSION}\n"),
            # Qt's own options and their values are passed over, not refused.
            (["-platform", "offscreen", "--version"], f"dorun {VERSION}\n"),
            (["--style=fusion", "-reverse", "-session", "x", "--help"], "Aufruf: dorun"),
        ]
        for arguments, start in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                self.assertTrue(result.stdout.decode("utf-8").startswith(start),
                                result.stdout.decode())
                self.assertEqual(result.stderr, b"")

    def test_help_is_german_and_names_every_option(self):
        text = run("--help").stdout.decode("utf-8")
        for part in ("Zählt die Tage", "Optionen:", "--help", "--version", "--erinnern",
                     "DORUN.INI"):
            self.assertIn(part, text)

    def test_help_and_version_are_laid_out_as_gnu_asks(self):
        metainfo = ElementTree.parse(Path(__file__).resolve().parents[2] /
                                     "packaging/org.example.dorun.metainfo.xml")
        home_page = metainfo.findtext("url[@type='homepage']")
        bug_tracker = metainfo.findtext("url[@type='bugtracker']")
        help_text = run("--help").stdout.decode("utf-8")
        for line in help_text.splitlines() + run("--version").stdout.decode().splitlines():
            self.assertLessEqual(len(line), 79, line)
        # help2man takes an option's text from after two blanks at least.
        options = [line for line in help_text.splitlines() if re.match(r" +-", line)]
        self.assertGreaterEqual(len(options), 3, help_text)
        for line in options:
            self.assertRegex(line, r"^ +-\S+(, -\S+)?  +\S")
        self.assertIn(f"\nFehler melden: <{bug_tracker}>\n", help_text)
        self.assertIn(f"\nHomepage von Dorun: <{home_page}>\n", help_text)

    def test_two_dashes_end_the_options(self):
        """As with getopt: "--" alone is taken, and what follows it is an operand (refused
        below, as the program takes none)."""
        with tempfile.TemporaryDirectory() as home:
            result = run("--erinnern", "--", XDG_CONFIG_HOME=f"{home}/config",
                         XDG_STATE_HOME=f"{home}/state")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))

    def test_refuses_what_it_does_not_know(self):
        cases = [
            (["--farbe"], "dorun: unbekannte Option „--farbe“\n"),
            (["-x"], "dorun: unbekannte Option „-x“\n"),
            (["datei.ini"], "dorun: unerwartetes Argument „datei.ini“\n"),
            # The value of a Qt option is no argument of its own; what follows it is.
            (["-session", "abc", "--farbe", "--help"], "dorun: unbekannte Option „--farbe“\n"),
            # The whole command line is checked before the reminder runs.
            (["--erinnern", "--farbe"], "dorun: unbekannte Option „--farbe“\n"),
            # After "--" an option is an operand, and so is a lone "-" anywhere.
            (["--", "--help"], "dorun: unerwartetes Argument „--help“\n"),
            (["--erinnern", "--", "-platform", "xcb"],
             "dorun: unerwartetes Argument „-platform“\n"),
            (["-"], "dorun: unerwartetes Argument „-“\n"),
        ]
        for arguments, first_line in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                error = result.stderr.decode("utf-8")
                self.assertTrue(error.startswith(first_line), error)
                self.assertIn("dorun --help", error)
                self.assertLessEqual(len(error.splitlines()), 2)

    def test_login_reminder_without_anything_to_say_needs_no_display(self):
        """Where nothing is to be said, --erinnern ends at once with 0, before Qt would look
        for a display; a settings file it cannot read costs one line on standard error."""
        household = "[Namen]\nName1=Anna\nDatum1={}\n[Hochzeit]\nDatum=01.01.2000\nWarnen=1\n"
        cases = [
            ("no file", None, ""),
            ("a folder in the file's place", "folder",
             "dorun: DORUN.INI kann nicht gelesen werden: "),
            ("a stored date that is no date", household.format("31.02.1970"),
             "dorun: DORUN.INI: '31.02.1970' ist kein gültiges Datum\n"),
            ("nothing due", household.format("01.02.1960") + "Voraus=-1\n", ""),
        ]
        for name, settings, error in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as home:
                folder = Path(home, "config", "dorun")
                if settings == "folder":
                    (folder / "DORUN.INI").mkdir(parents=True)
                elif settings is not None:
                    folder.mkdir(parents=True)
                    (folder / "DORUN.INI").write_text(settings)
                before = sorted(Path(home).rglob("*"))
                result = run("--erinnern", XDG_CONFIG_HOME=f"{home}/config",
                             XDG_STATE_HOME=f"{home}/state")
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                self.assertEqual(result.stdout, b"")
                stderr = result.stderr.decode("utf-8")
                self.assertTrue(stderr.startswith(error) and stderr.count("\n") == bool(error),
                                stderr)
                self.assertEqual(sorted(Path(home).rglob("*")), before, "nothing created")

    def test_without_any_window_system_a_german_message(self):
        """Neither an X server nor a Wayland compositor answers (a display nobody serves, a
        socket a compositor left behind): the program says so in German and ends with 1, not
        with Qt's abort."""
        cases = [("nothing set", {}),
                 ("a display nobody serves", {"DISPLAY": ":9997"}),
                 ("a compositor's socket left behind", {"WAYLAND_DISPLAY": "wayland-left"})]
        for name, variables in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as runtime:
                left_behind = Path(runtime, "wayland-left")
                left_behind.touch()
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                    "QT_QPA_PLATFORM")}
                env.update(LC_ALL="C", XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=runtime,
                           **variables)
                result = subprocess.run([PROGRAM], env=env, capture_output=True, timeout=20)
                self.assertEqual(result.returncode, 1, result.stderr.decode())
                self.assertEqual(result.stderr.decode("utf-8"),
                                 "dorun: Keine grafische Oberfläche erreichbar: weder ein "
                                 "X-Server (DISPLAY) noch ein Wayland-Compositor "
                                 "(WAYLAND_DISPLAY) antwortet.\n")

    def test_an_answer_that_cannot_be_written_is_no_success(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with open("/dev/full", "wb") as full:
            result = subprocess.run([PROGRAM, "--help"], stdout=full, stderr=subprocess.PIPE,
                                    timeout=20)
        self.assertNotEqual(result.returncode, 0)


if __name__ == "__main__":
    PROGRAM, VERSION = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
