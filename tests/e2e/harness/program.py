# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""One run of the program on a desktop: its settings folder, its faked clock, its windows as
the X server shows them, and keys and clicks sent to them."""

import contextlib
import functools
import os
import re
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from .atspi import AccessibleProgram
from .desktop import shared_desktop
from .processes import descendants, is_running, stop_pids, stop_process
from .waiting import WAIT_SECONDS, HarnessError, wait_until

FAKED_MOMENT = "@2024-03-05 12:00:00"
# The lines of the program's output a failed wait shows.
OUTPUT_TAIL_LINES = 20


def exact_title_pattern(title):
    """An anchored POSIX extended regular expression that matches title literally."""
    return "^" + re.sub(r"([\\.\[\](){}*+?|^$])", r"\\\1", title) + "$"


@functools.cache
def faketime_library():
    listing = subprocess.run(
        ["dpkg", "-L", "libfaketime"], capture_output=True, text=True, check=True
    ).stdout
    for line in listing.splitlines():
        if line.endswith("/libfaketime.so.1"):
            return line
    raise HarnessError("libfaketime.so.1 not found (package libfaketime)")


def _faked_clock_files(pid):
    """The shared-memory files in which libfaketime keeps the faked clock of the process pid
    for its children. It removes them when that process ends by itself, not when a signal
    ends it."""
    return [Path(f"/dev/shm/sem.faketime_sem_{pid}"), Path(f"/dev/shm/faketime_shm_{pid}")]


def _remove_faked_clock(pid):
    for path in _faked_clock_files(pid):
        path.unlink(missing_ok=True)


class ProgramRun(AccessibleProgram):
    """The program running on the desktop with a settings folder of its own."""

    def __init__(self, desktop, program, settings=None, faked_moment=FAKED_MOMENT,
                 file_size_limit=None, arguments=(), env=None, display=None):
        """settings: the text or bytes of DORUN.INI, or None for no file at all.
        file_size_limit: the largest file the program may write, in bytes (ulimit -f).
        arguments: the program's command line; env: variables to add or replace (None
        removes one).
        display: another X display of the desktop to run on (the X tools below still look
        at the desktop's own)."""
        self.desktop = desktop
        self.folder = Path(tempfile.mkdtemp(prefix="run-", dir=desktop.folder))
        self.config_home = self.folder / "config"
        self.config_home.mkdir()
        self.settings_file = self.config_home / "dorun" / "DORUN.INI"
        # The program keeps its calendar file here, not in the home folder of the tests' user.
        self.data_home = self.folder / "data"
        self.calendar_file = self.data_home / "dorun" / "dorun.ics"
        if settings is not None:
            self.settings_file.parent.mkdir()
            data = settings.encode() if isinstance(settings, str) else settings
            self.settings_file.write_bytes(data)
        env_overrides = env or {}
        env = dict(desktop.env)
        env.update({
            "XDG_CONFIG_HOME": str(self.config_home),
            "XDG_DATA_HOME": str(self.data_home),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LD_PRELOAD": faketime_library(),
            "FAKETIME": faked_moment,
            "NO_FAKE_STAT": "1",
        })
        env.update(env_overrides)
        for name in [name for name, value in env.items() if value is None]:
            del env[name]
        if display is not None:
            env["DISPLAY"] = display
        self.log_path = self.folder / "program.log"
        self.started = time.monotonic()
        with open(self.log_path, "wb") as log:
            self.process = desktop.spawn([str(program), *arguments], env=env, stdout=log,
                                         stderr=log, file_size_limit=file_size_limit)
        self.pid = self.process.pid
        # Keys and clicks sent so far: a snapshot of the controls taken since is still new.
        self.actions = 0

    def close(self):
        """Stops the program if it still runs, and whatever it started."""
        helpers = descendants(self.pid) if self.process.poll() is None else []
        stop_process(self.process)
        stop_pids(helpers)
        _remove_faked_clock(self.pid)

    def output(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""

    def settings_snapshot(self):
        """{path: (bytes, mtime in ns)} of everything in the program's settings folder."""
        snapshot = {}
        for path in sorted(self.config_home.rglob("*")):
            content = path.read_bytes() if path.is_file() else None
            snapshot[str(path.relative_to(self.config_home))] = (content, path.stat().st_mtime_ns)
        return snapshot

    # ----- the process

    def check_alive(self, what="the program"):
        if self.process.poll() is not None:
            raise HarnessError(f"the program ended (exit code {self.process.returncode}) "
                               f"while waiting for {what}; its output:\n{self.output()}")

    def wait_for_exit(self, timeout=WAIT_SECONDS):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program did not end within {timeout:.0f} s; "
                               f"visible: {self.visible_windows()}") from None

    # ----- windows through X

    def visible_windows(self):
        """{window id: title} of the program's visible top-level windows."""
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                               check=False)
        return {int(wid): self.window_title(wid) for wid in out.split()}

    def find_window(self, title):
        """The id of the program's visible window titled exactly title, or None."""
        out = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(self.pid), "--name", exact_title_pattern(title)],
                               check=False)
        # xdotool matches without regard to case: insist on the exact text.
        matches = [int(w) for w in out.split() if self.window_title(w) == title]
        return matches[0] if matches else None

    def wait_for_windows(self, condition, what, timeout=WAIT_SECONDS, title=None):
        """wait_until for something of the program's windows; a wait in vain says what the X
        server knows of them (of those titled so, if title is given) and how the program
        fares, so that a window never mapped is told from a slow one."""
        try:
            return wait_until(condition, what, timeout, self.check_alive)
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.window_report(title)}") from None

    def window_report(self, title=None):
        """The program's windows as the X server knows them, and the program's state."""
        report = self.desktop.window_report(self.pid, title, self.started)
        if self.process.poll() is None:
            state = f"the program (pid {self.pid}) runs"
        else:
            state = f"the program (pid {self.pid}) ended with exit code {self.process.returncode}"
        tail = self.output().splitlines()[-OUTPUT_TAIL_LINES:]
        output = ("; the end of its output:\n" + "\n".join(f"  | {line}" for line in tail)
                  if tail else "; it wrote nothing")
        return f"{report}\n{state} {time.monotonic() - self.started:.1f} s after its start{output}"

    def wait_for_window(self, title, timeout=WAIT_SECONDS):
        return self.wait_for_windows(lambda: self.find_window(title),
                                     f'a window titled "{title}"', timeout, title)

    def wait_for_new_window(self, known=(), timeout=WAIT_SECONDS):
        """(id, title) of the first visible window of the program that is not in known."""

        def new_window():
            for wid, title in self.visible_windows().items():
                if wid not in known and title:
                    return wid, title
            return None

        return self.wait_for_windows(new_window, "a new window of the program", timeout)

    def wait_for_window_gone(self, wid, timeout=WAIT_SECONDS):
        self.wait_for_windows(lambda: wid not in self.visible_windows(), f"window {wid} to go",
                              timeout)

    def wait_for_title(self, wid, title, timeout=WAIT_SECONDS):
        self.wait_for_windows(lambda: self.window_title(wid) == title,
                              f'the title "{title}" on window {wid:#x}', timeout)

    def frame_extents(self, wid):
        """(left, right, top, bottom) of the frame the window manager puts around the window."""
        out = self.desktop.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"])
        return tuple(int(n) for n in re.findall(r"\d+", out.partition("=")[2]))

    def frame_origin(self, wid):
        """The screen position of the window's frame: what the program calls its place."""
        left, top, _, _ = self.client_geometry(wid)
        frame_left, _, frame_top, _ = self.frame_extents(wid)
        return left - frame_left, top - frame_top

    def frame_rect(self, wid):
        """(left, top, right, bottom) of the window's frame on the screen, right and bottom
        just outside it."""
        left, top, width, height = self.client_geometry(wid)
        frame_left, frame_right, frame_top, frame_bottom = self.frame_extents(wid)
        return (left - frame_left, top - frame_top, left + width + frame_right,
                top + height + frame_bottom)

    def window_title(self, wid):
        return self.desktop.run(["xdotool", "getwindowname", str(wid)], check=False).rstrip("\n")

    def window_state(self, wid):
        """The window manager's _NET_WM_STATE atoms of the window, e.g. {'_NET_WM_STATE_ABOVE'}."""
        out = self.desktop.run(["xprop", "-id", str(wid), "_NET_WM_STATE"], check=False)
        return set(re.findall(r"_NET_WM_STATE_[A-Z_]+", out.partition("=")[2]))

    def client_geometry(self, wid):
        """(left, top, width, height) of the window's client area on the screen."""
        out = self.desktop.run(["xwininfo", "-id", str(wid)])

        def value(key):
            return int(re.search(rf"{key}:\s+(-?\d+)", out).group(1))

        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"))

    # ----- keys and clicks

    def activate(self, wid):
        self.actions += 1
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(wid)])

    def key(self, wid, *keys):
        """Activates the window, then presses and releases each key in turn. A chord such as
        "ctrl+a" is pressed as a hand presses it: the modifiers down, the key pressed and
        released, the modifiers up. (xdotool's own chords let the modifiers go before the
        key; a screen reader that hears the key's release before the program's answer to
        it then takes it for a plain "a".)"""
        self.activate(wid)
        command = ["xdotool"]
        for key in keys:
            *modifiers, main = key.split("+")
            if modifiers:
                command += ["keydown", "+".join(modifiers)]
            command += ["key", "--delay", "20", main]
            if modifiers:
                command += ["keyup", "+".join(modifiers)]
        self.desktop.run(command)

    def key_down(self, wid, key):
        self.activate(wid)
        self.desktop.run(["xdotool", "keydown", key])

    def key_up(self, wid, key):
        self.activate(wid)
        self.desktop.run(["xdotool", "keyup", key])

    def type_text(self, wid, text):
        self.activate(wid)
        self.desktop.run(["xdotool", "type", "--delay", "20", text])

    def click(self, wid, x, y):
        """A left click at (x, y) relative to the window's client area."""
        left, top, _, _ = self.client_geometry(wid)
        self.click_screen(left + x, top + y)

    def click_screen(self, x, y):
        self.actions += 1
        # "mousemove --sync" waits for the pointer to move, and so for ever when it is there
        # already (a second click on the same button).
        here = self.desktop.run(["xdotool", "getmouselocation", "--shell"])
        if re.search(rf"^X={x}$", here, re.M) and re.search(rf"^Y={y}$", here, re.M):
            self.desktop.run(["xdotool", "click", "1"])
        else:
            self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])


class ProgramTestCase(unittest.TestCase):
    """A test that runs the program named by $DORUN_E2E_PROGRAM on the process's desktop.

    Pictures for a reviewer go to $DORUN_E2E_ARTIFACTS."""

    def setUp(self):
        self.program = os.environ.get("DORUN_E2E_PROGRAM")
        if not self.program or not os.access(self.program, os.X_OK):
            self.fail(f"DORUN_E2E_PROGRAM is not an executable program: {self.program!r}")
        self.artifacts = Path(os.environ.get("DORUN_E2E_ARTIFACTS", tempfile.gettempdir()))
        self.desktop = shared_desktop()

    @contextlib.contextmanager
    def run_program(self, settings=None, file_size_limit=None, **options):
        """The program running with this DORUN.INI (None: no file). It is stopped at the
        end of the with block, also on a failure, and must leave nothing running. options go
        to ProgramRun (faked_moment, arguments, env)."""
        run = ProgramRun(self.desktop, self.program, settings, file_size_limit=file_size_limit,
                         **options)
        try:
            yield run
        except unittest.SkipTest:
            raise
        except BaseException:
            self.desktop.try_screenshot(self.artifacts / f"e2e-failure-{self.id()}.png")
            print(f"program output:\n{run.output()}")
            raise
        finally:
            run.close()
        self.assertFalse(is_running(run.pid), "the program was left running")

    def shared_faked_clock(self):
        """The env for a run whose program starts the program again, under the same clock.

        libfaketime 0.9.10 hands its clock on to children under the name of the process that
        made it, and removes it when that process ends: a child coming up just then finds it
        gone and exits. A holder that lives to the end of the test owns the clock instead."""
        env = dict(self.desktop.env, LD_PRELOAD=faketime_library(), FAKETIME="+0")
        env.pop("FAKETIME_SHARED", None)
        holder = self.desktop.spawn(["sleep", "600"], env=env)
        self.addCleanup(_remove_faked_clock, holder.pid)
        self.addCleanup(stop_process, holder)
        wait_until(lambda: all(path.exists() for path in _faked_clock_files(holder.pid)),
                   "the shared faked clock")
        return {"FAKETIME_SHARED": f"/faketime_sem_{holder.pid} /faketime_shm_{holder.pid}"}
