# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""dorun --erinnern, as the desktop runs it at login, on a private session bus that offers no
service of its own, so that no real notification service of the machine can answer: against a
stand-in notification service, against dunst, and without any, where the information box takes
its place."""

import json
import shutil
import stat
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from harness import (HarnessError, ProgramTestCase, controls_named, exact_title_pattern,
                     is_running, stop_pids, stop_process, wait_until)

HERE = Path(__file__).resolve().parent
MONDAY = "@2024-03-04 12:00:00"
TUESDAY = "@2024-03-05 12:00:00"
# Married on 07.03.2000; Anna is 20,000 days old on 07.03.2024; Bernd, whose name must reach
# the service as text and not as markup, is 10,000 days old on 05.03.2024.
HOUSEHOLD = """[Namen]
Name1=Anna
Datum1=04.06.1969
Name2=Bernd <Ben> & Co
Datum2=18.10.1996
[Hochzeit]
Datum=07.03.2000
Warnen={warnen}
Voraus={voraus}
"""
DUE_ON_MONDAY = ["Ihr habt in 3 Tagen Euren 24. Hochzeitstag!",
                 "Bernd <Ben> & Co ist morgen 10.000 Tage alt!",
                 "Anna ist in 3 Tagen 20.000 Tage alt!"]
DUE_ON_TUESDAY = ["Ihr habt in 2 Tagen Euren 24. Hochzeitstag!",
                  "Bernd <Ben> & Co ist heute 10.000 Tage alt!",
                  "Anna ist in 2 Tagen 20.000 Tage alt!"]
# No wedding date: the marriage has neither an anniversary (counted toward 30 December from
# 1899, as the program's own start-up box does, it would be in 300 days) nor round days
# (counted from 30.12.1899 it would be 46,000 days old in 644 days); Anna has her round day
# and, on 04.06.2024, her birthday.
WITHOUT_WEDDING_DATE = """[Namen]
Name1=Anna
Datum1=04.06.1969
[Hochzeit]
Warnen=1
Voraus=644
"""
DUE_WITHOUT_WEDDING_DATE = ["Anna ist in 2 Tagen 20.000 Tage alt!",
                            "Anna hat in 91 Tagen Geburtstag (wird 55)!"]
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# dunst as Debian sets it up, but for the lifetime it gives a notification that asks for none
# (10 s there): 1 s, so that a notification that lives by it is gone while the test looks.
DUNST_CONFIG = """[global]
    font = Liberation Sans 10
[urgency_low]
    timeout = 1
[urgency_normal]
    timeout = 1
[urgency_critical]
    timeout = 1
"""


def markup_escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class LoginReminderTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="reminder-", dir=self.desktop.folder))
        self.state_home = self.folder / "state"
        self.day_file = self.state_home / "dorun" / "letzte-erinnerung"
        self.service = None
        self.bus_address = self.start_private_bus()
        self.addCleanup(self.stop_service)

    def start_private_bus(self):
        """A session bus with nothing to start on demand."""
        config = self.folder / "bus.conf"
        config.write_text(BUS_CONFIG.format(folder=self.folder))
        bus = self.desktop.spawn(["dbus-daemon", f"--config-file={config}", "--nofork",
                                  "--print-address=1"], stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise HarnessError("the private dbus-daemon gave no address")
        self.addCleanup(stop_process, bus)
        return address

    def start_service(self):
        self.records = self.folder / "service"
        self.records.mkdir(exist_ok=True)
        (self.records / "ready").unlink(missing_ok=True)
        env = dict(self.desktop.env, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        self.service = self.desktop.spawn([sys.executable, str(HERE / "notification_service.py"),
                                           str(self.records)], env=env)
        wait_until(lambda: (self.records / "ready").exists(), "the stand-in service")

    def stop_service(self):
        if self.service is not None:
            stop_process(self.service)
            self.service = None

    def notifications(self):
        path = self.records / "notify.jsonl"
        if not path.exists():
            return []
        return [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines()]

    def answer(self, what):
        (self.records / "answer").write_text(what)

    def remind(self, settings, faked_moment=MONDAY, env=None):
        return self.run_program(settings, faked_moment=faked_moment, arguments=["--erinnern"],
                                env={"DBUS_SESSION_BUS_ADDRESS": self.bus_address,
                                     "XDG_STATE_HOME": str(self.state_home), **(env or {})})

    def reach_accessibility_bus(self):
        """Gives the private bus the address of the desktop's accessibility bus, through a
        stand-in of its launcher, so that a program on the private bus can be read."""
        address = self.desktop.run(["dbus-send", "--session", "--print-reply=literal",
                                    "--dest=org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress"]).strip()
        ready = self.folder / "accessibility-bus-ready"
        env = dict(self.desktop.env, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        launcher = self.desktop.spawn([sys.executable, str(HERE / "accessibility_bus.py"),
                                       address, str(ready)], env=env)
        self.addCleanup(stop_process, launcher)
        wait_until(ready.exists, "the stand-in of the accessibility bus's launcher")

    def assert_no_window_mapped_since(self, run):
        self.assertEqual(self.desktop.events.top_level_maps(run.started), [],
                         "a window came on the screen")

    def assert_ends_at_once_saying_nothing(self, run, before):
        self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(run.output(), "")
        self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")
        self.assertEqual(run.visible_windows(), {})

    def test_nothing_without_file_with_the_reminder_off_or_nothing_due(self):
        self.start_service()
        cases = [
            ("no file", None),
            ("reminder off", HOUSEHOLD.format(warnen=0, voraus=3)),
            ("nothing due", HOUSEHOLD.format(warnen=1, voraus=0)),
            ("negative lead", HOUSEHOLD.format(warnen=1, voraus=-1)),
        ]
        for name, settings in cases:
            with self.subTest(name), self.remind(settings) as run:
                before = run.settings_snapshot()
                self.assert_ends_at_once_saying_nothing(run, before)
                if settings is None:
                    self.assertFalse((run.config_home / "dorun").exists())
                self.assertEqual(self.notifications(), [])
                self.assertFalse(self.state_home.exists())

    def test_due_reminder_once_a_day_and_its_action_starts_the_program(self):
        self.start_service()
        settings = HOUSEHOLD.format(warnen=1, voraus=3)
        with self.remind(settings) as run:
            before = run.settings_snapshot()
            notification = wait_until(self.notifications, "the notification",
                                      alive=run.check_alive)[0]
            # It asks to be kept until the user closes it.
            self.assertEqual(notification, dict(
                app_name="Dorun", replaces_id=0, app_icon="org.example.dorun", summary="Dorun",
                body="\n".join(map(markup_escaped, DUE_ON_MONDAY)),
                actions=["default", "Dorun öffnen"],
                hints={"desktop-entry": "org.example.dorun"}, expire_timeout=0,
                id=notification["id"]))
            # It waits for the notification's end, shows no window meanwhile, and the day is not
            # remembered before the user has seen the notification.
            time.sleep(1)
            run.check_alive("the notification to be answered")
            self.assertFalse(self.day_file.exists(), "the day was recorded before it was seen")
            self.answer("dismissed")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
            self.assert_no_window_mapped_since(run)
            self.assertEqual(run.settings_snapshot(), before)
        self.assertEqual(self.day_file.read_text(), "04.03.2024\n")
        self.assertEqual(stat.S_IMODE(self.day_file.stat().st_mode), 0o600)
        self.assertEqual(stat.S_IMODE(self.day_file.parent.stat().st_mode), 0o700)

        # Once a day: the same day again says nothing.
        with self.remind(settings) as run:
            self.assert_ends_at_once_saying_nothing(run, run.settings_snapshot())
        self.assertEqual(len(self.notifications()), 1)

        # The next day it comes again; clicked, it starts the program, which does not say the
        # same again in its box.
        with self.remind(settings, faked_moment=TUESDAY, env=self.shared_faked_clock()) as run:
            wait_until(lambda: len(self.notifications()) == 2, "the next day's notification",
                       alive=run.check_alive)
            self.assertEqual(self.notifications()[1]["body"],
                             "\n".join(map(markup_escaped, DUE_ON_TUESDAY)))
            self.answer("default")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(self.day_file.read_text(), "05.03.2024\n")
        main = self.started_window("Dienstag, 5. März 2024")
        pid = int(self.desktop.run(["xdotool", "getwindowpid", main]))
        try:
            # The start-up box comes before the main window, or not at all.
            self.assertEqual(self.windows_of(pid), ["Dienstag, 5. März 2024"])
            self.desktop.run(["xdotool", "windowactivate", "--sync", main, "key", "Escape"])
            wait_until(lambda: not is_running(pid), "the started program to end")
        finally:
            stop_pids([pid])

        # Started from the menu the same day, the program still shows its box.
        with self.run_program(settings, faked_moment=TUESDAY) as run:
            box = run.wait_for_window("Information")
            controls = run.window_controls(box, "Information")
            self.assertTrue(controls_named(controls, DUE_ON_TUESDAY[0], "label"), controls)
            run.key(box, "Return")
            run.wait_for_window("Dienstag, 5. März 2024")

    def test_the_day_counts_only_when_the_user_closed_the_notification(self):
        """Expired, closed by the service, closed for a reason not given, or gone with the
        service (the session ended): nobody saw it, and the next login that day brings it
        again. Closed by the user, it counts."""
        settings = HOUSEHOLD.format(warnen=1, voraus=3)
        self.start_service()
        for reason in ("expired", "closed", "undefined", "service gone"):
            with self.subTest(reason), self.remind(settings) as run:
                count = len(self.notifications())
                wait_until(lambda: len(self.notifications()) == count + 1, "the notification",
                           alive=run.check_alive)
                if reason == "service gone":
                    self.stop_service()
                else:
                    self.answer(reason)
                self.assertEqual(run.wait_for_exit(), 0, run.output())
                self.assertFalse(self.day_file.exists(), run.output())
                self.assertEqual(run.visible_windows(), {})
                if reason == "service gone":
                    self.start_service()
        with self.remind(settings) as run:
            count = len(self.notifications())
            wait_until(lambda: len(self.notifications()) == count + 1, "the notification",
                       alive=run.check_alive)
            self.answer("dismissed")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(self.day_file.read_text(), "04.03.2024\n")

    def start_dunst(self):
        if not (shutil.which("dunst") and shutil.which("dunstctl")):
            self.skipTest("dunst is not installed")
        config = self.folder / "dunstrc"
        config.write_text(DUNST_CONFIG)
        dunst = self.desktop.spawn(["dunst", "-config", str(config)],
                                   env=dict(self.desktop.env,
                                            DBUS_SESSION_BUS_ADDRESS=self.bus_address))
        self.addCleanup(stop_process, dunst)
        wait_until(lambda: self.dunstctl("is-paused") in ("true", "false"), "dunst")

    def dunstctl(self, *arguments):
        result = subprocess.run(["dunstctl", *arguments], capture_output=True, timeout=10,
                                env=dict(self.desktop.env,
                                         DBUS_SESSION_BUS_ADDRESS=self.bus_address))
        return result.stdout.decode().strip()

    def test_with_dunst_it_stays_until_closed(self):
        """dunst keeps the notification beyond its own lifetime for notifications; closed by
        the user, the day counts."""
        self.start_dunst()
        with self.remind(HOUSEHOLD.format(warnen=1, voraus=3)) as run:
            wait_until(lambda: self.dunstctl("count", "displayed") == "1",
                       "dunst to show the notification", alive=run.check_alive)
            time.sleep(2.5)
            run.check_alive("the notification to be closed")
            self.assertEqual(self.dunstctl("count", "displayed"), "1")
            self.assertFalse(self.day_file.exists())
            self.dunstctl("close")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(self.day_file.read_text(), "04.03.2024\n")

    def test_with_dunst_its_action_opens_the_program(self):
        self.start_dunst()
        with self.remind(HOUSEHOLD.format(warnen=1, voraus=3), faked_moment=TUESDAY,
                         env=self.shared_faked_clock()) as run:
            wait_until(lambda: self.dunstctl("count", "displayed") == "1",
                       "dunst to show the notification", alive=run.check_alive)
            self.dunstctl("action", "0")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(self.day_file.read_text(), "05.03.2024\n")
        main = self.started_window("Dienstag, 5. März 2024")
        pid = int(self.desktop.run(["xdotool", "getwindowpid", main]))
        try:
            self.assertEqual(self.windows_of(pid), ["Dienstag, 5. März 2024"])
        finally:
            stop_pids([pid])

    def windows_of(self, pid):
        """The titles of the visible windows of a process the test did not start itself."""
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               check=False)
        return sorted(self.desktop.run(["xdotool", "getwindowname", wid]).strip()
                      for wid in out.split())

    def started_window(self, title):
        """A visible window titled so, of the program the notification's action started."""
        pattern = exact_title_pattern(title)

        def window():
            found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                     check=False).split()
            return found[0] if found else None

        try:
            return wait_until(window, f'the started program\'s window "{title}"')
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.desktop.window_report(title=title)}") from None

    def test_without_wedding_date_the_marriage_has_no_days(self):
        self.start_service()
        with self.remind(WITHOUT_WEDDING_DATE, faked_moment=TUESDAY) as run:
            notification = wait_until(self.notifications, "the notification",
                                      alive=run.check_alive)[0]
            self.assertEqual(notification["body"], "\n".join(DUE_WITHOUT_WEDDING_DATE))
            self.answer("dismissed")
            self.assertEqual(run.wait_for_exit(), 0, run.output())

    def test_information_box_where_no_service_answers(self):
        # On the private bus, where no notification service runs or can be started; the box
        # is read through the desktop's accessibility bus.
        self.reach_accessibility_bus()
        with self.remind(HOUSEHOLD.format(warnen=1, voraus=3)) as run:
            wid = run.wait_for_window("Information")
            controls = run.window_controls(wid, "Information")
            self.assertTrue(controls_named(controls, "\n".join(DUE_ON_MONDAY), "label"),
                            controls)
            self.assertTrue(controls_named(controls, "OK", "push button"), controls)
            run.key(wid, "Return")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
        self.assertEqual(self.day_file.read_text(), "04.03.2024\n")
