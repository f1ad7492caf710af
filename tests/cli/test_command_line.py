# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's command line, answered on the terminal without any display.

    /usr/bin/python3 test_command_line.py path/to/dorun path/to/dorun-fenster VERSION

Every run has no DISPLAY and no WAYLAND_DISPLAY but asks for Qt's X11 platform: had the
program started Qt before answering, Qt would abort for want of a display.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

PROGRAM = None
WINDOW_PROGRAM = None
VERSION = None


def run(*arguments, program=None, **variables):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C", **variables)
    return subprocess.run([program or PROGRAM, *arguments], env=env, capture_output=True,
                          timeout=20)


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
                     "--heute", "--am TT.MM.JJJJ", "--wann N", "--kalender DATEI",
                     "--ohne-erinnerung", "DORUN.INI", "dorun.ics"):
            self.assertIn(part, text)
        # The options' lines, and the calendar file's, fit a terminal of 80 columns.
        for line in text.splitlines():
            if line.startswith("  ") or "dorun.ics" in line:
                self.assertLessEqual(len(line), 79, line)

    def test_help_and_version_are_laid_out_as_gnu_asks(self):
        metainfo = ElementTree.parse(Path(__file__).resolve().parents[2] /
                                     "packaging/org.example.dorun.metainfo.xml")
        home_page = metainfo.findtext("url[@type='homepage']")
        bug_tracker = metainfo.findtext("url[@type='bugtracker']")
        help_text = run("--help").stdout.decode("utf-8")
        for line in help_text.splitlines() + run("--version").stdout.decode().splitlines():
            self.assertLessEqual(len(line), 79, line)
        # help2man takes an option (with its value's name) and its text apart at two blanks.
        options = [line for line in help_text.splitlines() if re.match(r" +-", line)]
        self.assertGreaterEqual(len(options), 3, help_text)
        for line in options:
            self.assertRegex(line, r"^ +-\S+(, -\S+)?( [A-Z.]+)?  +\S")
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
            # One task at a time, each with its value.
            (["--heute", "--erinnern"],
             "dorun: nur eine Aufgabe auf einmal, nicht auch „--erinnern“\n"),
            (["--am", "05.03.2024", "--wann=1000"],
             "dorun: nur eine Aufgabe auf einmal, nicht auch „--wann“\n"),
            (["--am"], "dorun: fehlender Wert für „--am“\n"),
            (["--kalender"], "dorun: fehlender Wert für „--kalender“\n"),
            (["--heute=1"], "dorun: unbekannte Option „--heute=1“\n"),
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
        household = ("[Namen]\nName1=Anna\nDatum1={}\n[Hochzeit]\nDatum=01.01.2000\nWarnen=1\n"
                     "Voraus=-1\n")
        calendar = ["data/dorun", "data/dorun/dorun.ics"]
        cases = [
            ("no file", None, "", []),
            ("a folder in the file's place", "folder",
             "dorun: DORUN.INI kann nicht gelesen werden: ", []),
            # The date costs only the days that hang on it: the calendar is still kept.
            ("a stored date that is no date", household.format("31.02.1970"),
             "dorun: DORUN.INI: '31.02.1970' ist kein gültiges Datum\n", calendar),
            ("nothing due", household.format("01.02.1960"), "", calendar),
        ]
        for name, settings, error, created in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as home:
                folder = Path(home, "config", "dorun")
                if settings == "folder":
                    (folder / "DORUN.INI").mkdir(parents=True)
                elif settings is not None:
                    folder.mkdir(parents=True)
                    (folder / "DORUN.INI").write_text(settings)
                Path(home, "data").mkdir()
                before = sorted(Path(home).rglob("*"))
                result = run("--erinnern", XDG_CONFIG_HOME=f"{home}/config",
                             XDG_STATE_HOME=f"{home}/state", XDG_DATA_HOME=f"{home}/data")
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                self.assertEqual(result.stdout, b"")
                stderr = result.stderr.decode("utf-8")
                self.assertTrue(stderr.startswith(error) and stderr.count("\n") == bool(error),
                                stderr)
                self.assertEqual(sorted(Path(home).rglob("*")),
                                 sorted(before + [Path(home, c) for c in created]))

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

    def test_the_window_program_is_found_beside_the_real_file_only(self):
        """dorun hands the windows and the login reminder to the program with the windows, which
        it finds relative to its own real file: through a link of another name it is found, and
        beside a copy that lacks it the answer is a German message and exit code 1. The
        terminal's answers do not need it."""
        relative = os.path.relpath(WINDOW_PROGRAM, Path(PROGRAM).resolve().parent)
        with tempfile.TemporaryDirectory() as folder:
            link = Path(folder, "link", "umbenannt")
            link.parent.mkdir()
            link.symlink_to(Path(PROGRAM).resolve())
            copy = Path(folder, "copy", "dorun")
            copy.parent.mkdir()
            shutil.copy(PROGRAM, copy)
            variables = {"XDG_CONFIG_HOME": f"{folder}/config",
                         "XDG_STATE_HOME": f"{folder}/state"}
            linked = run("--erinnern", program=str(link), **variables)
            self.assertEqual((linked.returncode, linked.stdout, linked.stderr), (0, b"", b""))
            missing = os.path.normpath(copy.parent / relative)
            for arguments in (["--erinnern"], ["--ohne-erinnerung"], []):
                with self.subTest(arguments=arguments):
                    alone = run(*arguments, program=str(copy), **variables)
                    self.assertEqual(
                        (alone.returncode, alone.stdout, alone.stderr.decode()),
                        (1, b"", f"dorun: Kann {missing} nicht starten: "
                                 "No such file or directory\n"))
            self.assertTrue(run("--version", program=str(copy)).stdout.startswith(
                f"dorun {VERSION}\n".encode()))

    def test_the_window_program_started_directly_takes_the_same_command_line(self):
        """As the notification's "Dorun öffnen" starts it: the same answers and refusals."""
        for arguments in (["--version"], ["--help"], ["--farbe"], ["--am", "05.03."]):
            with self.subTest(arguments=arguments):
                direct = run(*arguments, program=WINDOW_PROGRAM)
                through_dorun = run(*arguments)
                self.assertEqual((direct.returncode, direct.stdout, direct.stderr),
                                 (through_dorun.returncode, through_dorun.stdout,
                                  through_dorun.stderr))

    def test_an_answer_that_cannot_be_written_is_no_success(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with open("/dev/full", "wb") as full:
            result = subprocess.run([PROGRAM, "--help"], stdout=full, stderr=subprocess.PIPE,
                                    timeout=20)
        self.assertNotEqual(result.returncode, 0)


def faketime_library():
    listing = subprocess.run(["dpkg", "-L", "libfaketime"], capture_output=True, text=True,
                             check=True).stdout
    return next(line for line in listing.splitlines() if line.endswith("/libfaketime.so.1"))


# Anna, born 01.02.1960; Bernd, born 29.02.1972; no third person, though a date is stored for
# one; married 01.01.2000.
HOUSEHOLD = """[Namen]
Name1=Anna
Datum1=01.02.1960
Name2=Bernd
Datum2=29.02.1972
Name3=
Datum3=01.01.1980
[Hochzeit]
Datum=01.01.2000
"""
MISSING = "dorun: Bearbeiten Sie bitte das Dialogfenster: Individuell - Einstellungen!\n"


class HouseholdOnTerminalTest(unittest.TestCase):
    """--heute, --am, --wann and --kalender, on 5 March 2024 (a Tuesday), against written-out
    counts and dates; none of them opens a window or leaves a file it was not asked for."""

    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="dorun-cli-"))
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.home)])
        self.settings = self.home / "config" / "dorun" / "DORUN.INI"

    def household(self, text=HOUSEHOLD):
        self.settings.parent.mkdir(parents=True, exist_ok=True)
        self.settings.write_text(text)

    def files(self):
        return sorted(str(p.relative_to(self.home)) for p in self.home.rglob("*"))

    def dorun(self, *arguments, **variables):
        return run(*arguments, HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / "config"),
                   XDG_DATA_HOME=str(self.home / "data"), XDG_STATE_HOME=str(self.home / "state"),
                   LD_PRELOAD=faketime_library(), FAKETIME="@2024-03-05 12:00:00",
                   NO_FAKE_STAT="1", **variables)

    def assert_answer(self, arguments, stdout, stderr="", code=0):
        before = self.files()
        result = self.dorun(*arguments)
        self.assertEqual((result.returncode, result.stdout.decode(), result.stderr.decode()),
                         (code, stdout, stderr), arguments)
        self.assertEqual(self.files(), before, "no file made")

    def test_counts_of_today_and_of_a_date(self):
        self.household()
        today = ("Wir sind heute 8830 Tage verheiratet\n"
                 "Anna ist heute 23409 Tage alt\n"
                 "Bernd ist heute 18998 Tage alt\n")
        self.assert_answer(["--heute"], today)
        on_the_day = ("Dienstag, 5. März 2024\n"
                      "Wir sind dann 8830 Tage verheiratet\n"
                      "Anna ist dann 23409 Tage alt\n"
                      "Bernd ist dann 18998 Tage alt\n")
        # Any text the calculator's date field takes; the year of 05.03 is this year's.
        for text in ["05.03.2024", " 5.3.24", "05.03", "05.03.2024."]:
            self.assert_answer(["--am", text], on_the_day)
        self.assert_answer(["--am=19.06.1987"], "Freitag, 19. Juni 1987\n"
                           "Wir sind dann -4579 Tage verheiratet\n"
                           "Anna ist dann 10000 Tage alt\n"
                           "Bernd ist dann 5589 Tage alt\n")

    def test_dates_of_a_count(self):
        self.household()
        self.assert_answer(["--wann", "10000"],
                           "Wir sind am Mittwoch, 19. Mai 2027 10.000 Tage verheiratet\n"
                           "Anna war am Freitag, 19. Juni 1987 10.000 Tage alt\n"
                           "Bernd war am Samstag, 17. Juli 1999 10.000 Tage alt\n")
        self.assert_answer(["--wann=0"],
                           "Wir waren am Samstag, 1. Januar 2000 0 Tage verheiratet\n"
                           "Anna war am Montag, 1. Februar 1960 0 Tage alt\n"
                           "Bernd war am Dienstag, 29. Februar 1972 0 Tage alt\n")
        self.assert_answer(["--wann", "23409"],
                           "Wir sind am Sonntag, 3. Februar 2064 23.409 Tage verheiratet\n"
                           "Anna ist am Dienstag, 5. März 2024 23.409 Tage alt\n"
                           "Bernd ist am Mittwoch, 2. April 2036 23.409 Tage alt\n")
        # A date beyond 31.12.9999 is told for its line; the others still come.
        self.assert_answer(["--wann", "2935000"],
                           "Anna ist am Samstag, 4. November 9995 2.935.000 Tage alt\n",
                           "dorun: Ehe: Ungültiges Argument für Datumskodierung\n"
                           "dorun: Bernd: Ungültiges Argument für Datumskodierung\n", 1)

    def test_refused_values_and_missing_settings(self):
        self.assert_answer(["--am", "05.03.2024"], "", MISSING, 1)
        for task in (["--heute"], ["--wann", "1000"], ["--kalender", "-"]):
            self.assert_answer(task, "", MISSING, 1)
        self.household()
        self.assert_answer(["--am", "05.03."], "", "dorun: '05.03.' ist kein gültiges Datum\n", 2)
        self.assert_answer(["--am", "31.02.2024"], "",
                           "dorun: '31.02.2024' ist kein gültiges Datum\n", 2)
        self.assert_answer(["--wann", "zehn"], "",
                           "dorun: 'zehn' ist kein gültiger Integerwert\n", 2)

    def test_no_answer_on_the_terminal_loads_qt(self):
        """dorun answers on the terminal without Qt: the dynamic loader's log of the whole run
        names no Qt library, as it does for the login reminder, which needs Qt."""
        self.household()
        answers = [["--help"], ["--version"], ["--heute"], ["--am", "05.03.2024"],
                   ["--wann", "1000"], ["--kalender", "-"], ["--am", "05.03."], ["--farbe"],
                   ["--heute", "--erinnern"]]
        for arguments in answers + [["--erinnern"]]:
            with self.subTest(arguments=arguments), tempfile.TemporaryDirectory() as logs:
                self.dorun(*arguments, LD_DEBUG="libs", LD_DEBUG_OUTPUT=f"{logs}/ld")
                loaded = "".join(log.read_text() for log in Path(logs).iterdir())
                self.assertIn("libc.so.6", loaded)
                qt = sorted(set(re.findall(r"libQt6\w*\.so\.6", loaded)))
                if arguments in answers:
                    self.assertEqual(qt, [])
                else:
                    self.assertIn("libQt6Core.so.6", qt)

    def test_a_date_that_is_no_date_costs_only_its_lines(self):
        self.household(HOUSEHOLD.replace("01.02.1960", "31.02.1960"))
        self.assert_answer(["--heute"], "Wir sind heute 8830 Tage verheiratet\n"
                           "Bernd ist heute 18998 Tage alt\n",
                           "dorun: DORUN.INI: '31.02.1960' ist kein gültiges Datum\n")

    def test_calendar_to_a_file_and_to_standard_output(self):
        self.household()
        to_stdout = self.dorun("--kalender", "-")
        self.assertEqual((to_stdout.returncode, to_stdout.stderr), (0, b""))
        calendar = to_stdout.stdout
        self.assertTrue(calendar.startswith(b"BEGIN:VCALENDAR\r\n"), calendar[:100])
        self.assertTrue(calendar.endswith(b"END:VCALENDAR\r\n"))
        self.assertIn(b"SUMMARY:Geburtstag von Bernd\r\n", calendar)
        # The stamp is the settings file's last change, not the clock's time.
        os.utime(self.settings, (1700000000, 1700000000))
        stamped = self.dorun("--kalender", "-").stdout
        self.assertIn(b"DTSTAMP:20231114T221320Z\r\n", stamped)
        self.assertNotIn(b"DTSTAMP:2024", stamped)

        target = self.home / "export" / "dorun.ics"
        target.parent.mkdir()
        target.write_text("alt")
        result = self.dorun("--kalender", str(target))
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        self.assertEqual(target.read_bytes(), stamped)
        self.assertEqual(os.listdir(target.parent), ["dorun.ics"])

    def test_calendar_that_cannot_be_written(self):
        self.household()
        missing = self.home / "fehlt" / "dorun.ics"
        self.assert_answer(["--kalender", str(missing)], "",
                           f"dorun: Kann nicht nach {missing} schreiben: "
                           "No such file or directory\n", 1)
        (self.home / "ordner").mkdir()
        self.assert_answer(["--kalender", str(self.home / "ordner")], "",
                           f"dorun: Kann nicht nach {self.home / 'ordner'} schreiben: "
                           "Is a directory\n", 1)

    def test_login_reminder_keeps_the_calendar_of_the_settings(self):
        self.household()
        result = self.dorun("--erinnern")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        kept = self.home / "data" / "dorun" / "dorun.ics"
        self.assertEqual(kept.read_bytes(), self.dorun("--kalender", "-").stdout)


class BashCompletionTest(unittest.TestCase):
    """The completion the package installs for bash, asked as bash asks it."""

    COMPLETION = Path(__file__).resolve().parents[2] / "packaging" / "dorun.bash-completion"

    def complete(self, *words, folder="."):
        script = (f'source "{self.COMPLETION}"; COMP_WORDS=(dorun "$@"); '
                  'COMP_CWORD=$#; _dorun; printf "%s\\n" "${COMPREPLY[@]}"')
        result = subprocess.run(["bash", "-c", script, "bash", *words], cwd=folder,
                                capture_output=True, text=True, check=True)
        return sorted(result.stdout.split())

    def test_options_values_and_files(self):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "dorun.ics").touch()
            Path(folder, "kalender").mkdir()
            cases = [
                (["--"], ["--am", "--erinnern", "--help", "--heute", "--kalender", "--version",
                          "--wann"]),
                (["--w"], ["--wann"]),
                (["--heute", "--k"], ["--kalender"]),
                (["--kalender", ""], ["-", "dorun.ics", "kalender"]),
                (["--kalender", "do"], ["dorun.ics"]),
                (["--am", ""], []),
                (["--wann", "1"], []),
            ]
            for words, expected in cases:
                with self.subTest(words=words):
                    self.assertEqual(self.complete(*words, folder=folder), expected)


if __name__ == "__main__":
    PROGRAM, WINDOW_PROGRAM, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1])
