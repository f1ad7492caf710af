# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calendar file the program keeps, on its way to a phone: synced by vdirsyncer with the
README's configuration to a real CalDAV server (Radicale on 127.0.0.1, a throw-away storage),
read back from the server, and updated there, not doubled, after a save in the program."""

import base64
import re
import socket
import subprocess
import time
import urllib.request
from pathlib import Path

import icalendar

from harness import HarnessError, ProgramTestCase, stop_process, wait_until
from test_calculator import CalculatorTest
from test_settings_window import SPEICHERN, open_settings
from test_startup import MAIN_TITLE

README = Path(__file__).resolve().parents[2] / "README.md"
SETTINGS = """[Namen]
Name1=Anna
Datum1=01.02.1960
[Hochzeit]
Datum=01.01.2000
Warnen=0
"""
USER, PASSWORD = "anna", "geheim"


def readme_configuration():
    """The vdirsyncer configuration the README gives."""
    text = README.read_text()
    found = re.search(r"```ini\n(\[general\].*?)```", text, re.S)
    if not found:
        raise AssertionError("README.md shows no vdirsyncer configuration")
    return found.group(1)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class CalDavServer:
    """Radicale on 127.0.0.1 with a storage folder of its own; any user may log in and owns
    the collections under their name."""

    def __init__(self, desktop, folder):
        self.desktop, self.folder = desktop, folder
        self.process = None

    def start(self):
        # A port found free may be taken before the server binds it: then another one.
        for _ in range(5):
            self.port = free_port()
            config = self.folder / "radicale.conf"
            config.write_text(f"[server]\nhosts = 127.0.0.1:{self.port}\n"
                              "[auth]\ntype = none\n[rights]\ntype = owner_only\n"
                              f"[storage]\nfilesystem_folder = {self.folder / 'storage'}\n"
                              "[logging]\nlevel = warning\n")
            with open(self.folder / "radicale.log", "ab") as log:
                self.process = self.desktop.spawn(
                    ["/usr/bin/python3", "-m", "radicale", "-C", str(config)],
                    stdout=log, stderr=log)
            if wait_until(self._answers_or_ended, "Radicale listening"):
                if self.process.poll() is None:
                    return self
        raise HarnessError("Radicale did not start: " + self.log())

    def _answers_or_ended(self):
        if self.process.poll() is not None:
            return True
        with socket.socket() as probe:
            return probe.connect_ex(("127.0.0.1", self.port)) == 0

    def stop(self):
        if self.process is not None:
            stop_process(self.process)

    def log(self):
        return (self.folder / "radicale.log").read_text(errors="replace")

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"

    def request(self, method, path):
        request = urllib.request.Request(self.url(path), method=method)
        credentials = base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
        request.add_header("Authorization", f"Basic {credentials}")
        with urllib.request.urlopen(request, timeout=30) as response:
            return response.read()

    def events(self, path):
        """{UID: (DTSTART, SUMMARY)} of the calendar collection, as the server gives it."""
        calendar = icalendar.Calendar.from_ical(self.request("GET", path))
        return {str(event["UID"]): (event["DTSTART"].dt.isoformat(), str(event["SUMMARY"]))
                for event in calendar.walk("VEVENT")}


class CalendarSyncTest(ProgramTestCase):
    def test_synced_to_a_caldav_server_and_updated_after_a_save(self):
        folder = self.desktop.folder / "caldav"
        folder.mkdir(exist_ok=True)
        server = CalDavServer(self.desktop, folder).start()
        self.addCleanup(server.stop)
        collection = f"{USER}/dorun/"
        server.request("MKCALENDAR", collection)

        with self.run_program(SETTINGS) as run:
            main = run.wait_for_window(MAIN_TITLE)
            kept = run.calendar_file
            wait_until(kept.exists, "the calendar file written at start-up",
                       alive=run.check_alive)
            self.assertEqual(kept.read_bytes(), self.calendar_of(run))

            vdirsyncer = self.vdirsyncer(folder, kept, server.url(collection))
            vdirsyncer("discover")
            vdirsyncer("sync")
            before = server.events(collection)
            self.assertEqual(len(before), 1 + 1 + 40 + 30, sorted(before))
            birthday = "geburtstag-person1@org.example.dorun"
            self.assertEqual(before[birthday], ("1960-02-01", "Geburtstag von Anna"))
            self.assertEqual(before["tage-person1-20000@org.example.dorun"],
                             ("2014-11-04", "Anna ist 20.000 Tage alt"))

            self.save_birth_date(run, main, "02.02.1960")
            wait_until(lambda: b"DTSTART;VALUE=DATE:19600202" in kept.read_bytes(),
                       "the calendar file following the save", alive=run.check_alive)
            self.assertEqual(kept.read_bytes(), self.calendar_of(run))

            vdirsyncer("sync")
            after = server.events(collection)
            self.assertEqual(sorted(after), sorted(before), "the same events, none doubled")
            self.assertEqual(after[birthday], ("1960-02-02", "Geburtstag von Anna"))
            self.assertEqual(after["tage-person1-20000@org.example.dorun"],
                             ("2014-11-05", "Anna ist 20.000 Tage alt"))

    def calendar_of(self, run):
        """What `dorun --kalender -` writes for the run's settings file."""
        env = dict(self.desktop.env, XDG_CONFIG_HOME=str(run.config_home))
        return subprocess.run([self.program, "--kalender", "-"], env=env, check=True,
                              capture_output=True, timeout=30).stdout

    def save_birth_date(self, run, main, text):
        calculator = CalculatorTest.open_calculator(self, run, main)
        window = open_settings(run, calculator)
        window.replace_text("Geburtstag von Person 1", text)
        run.click(window.wid, *SPEICHERN)
        run.wait_for_window_gone(window.wid)

    def vdirsyncer(self, folder, kept, url):
        """vdirsyncer with the README's configuration, pointed at this file and server."""
        configuration = readme_configuration()
        replacements = {
            '"~/.local/share/vdirsyncer/status/"': f'"{folder / "status"}/"',
            '"~/.local/share/dorun/dorun.ics"': f'"{kept}"',
            '"https://kalender.example.org/remote.php/dav/calendars/anna/dorun/"': f'"{url}"',
            '["command", "secret-tool", "lookup", "service", "dorun-caldav"]':
                f'["command", "printf", "{PASSWORD}"]',
        }
        for old, new in replacements.items():
            self.assertIn(old, configuration)
            configuration = configuration.replace(old, new)
        path = folder / "vdirsyncer.conf"
        path.write_text(configuration)

        def command(*arguments):
            started = time.monotonic()
            result = subprocess.run(["vdirsyncer", "-c", str(path), *arguments],
                                    env=dict(self.desktop.env), capture_output=True, text=True,
                                    timeout=120)
            if result.returncode != 0:
                raise HarnessError(f"vdirsyncer {' '.join(arguments)} failed after "
                                   f"{time.monotonic() - started:.0f} s:\n{result.stdout}"
                                   f"{result.stderr}")
        return command
