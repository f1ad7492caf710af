# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the real, built program the way a person does.

A Desktop is a private X screen (Xvfb) with the openbox window manager and a D-Bus session
bus that carries the accessibility bus. On it, each ProgramRun starts the program under a
faked clock with a settings folder of its own. Tests wait for windows by their exact titles,
send keys and clicks through xdotool, and read the controls through AT-SPI. Everything is
stopped by the PIDs this harness started (and the helpers those started), also after a
failure or a timeout.

With DORUN_E2E_VISIBLE=1 the private screen is a Xephyr window on the screen in DISPLAY
instead, so that a developer can watch the tests; everything else stays the same.

One desktop per test process: pyatspi binds to the accessibility bus it first finds.
Run with /usr/bin/python3: it has pyatspi.
"""

import contextlib
import ctypes
import json
import os
import random
import re
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty
import unittest
import uuid
from pathlib import Path

FAKED_MOMENT = "@2024-03-05 12:00:00"
WAIT_SECONDS = 15.0
POLL_SECONDS = 0.05
SCREEN = "1280x1024x24"
SCREEN_SIZE = (1280, 1024)
# Marks every process of one desktop, so that cleanup also finds the helpers that the
# session bus starts on demand (the accessibility bus and its registry).
MARKER_VARIABLE = "DORUN_E2E_DESKTOP"
# Set to 1: the private screen is shown in a window on the screen in DISPLAY.
VISIBLE_VARIABLE = "DORUN_E2E_VISIBLE"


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


def exact_title_pattern(title):
    """An anchored POSIX extended regular expression that matches title literally."""
    return "^" + re.sub(r"([\\.\[\](){}*+?|^$])", r"\\\1", title) + "$"


def faketime_library():
    listing = subprocess.run(
        ["dpkg", "-L", "libfaketime"], capture_output=True, text=True, check=True
    ).stdout
    for line in listing.splitlines():
        if line.endswith("/libfaketime.so.1"):
            return line
    raise HarnessError("libfaketime.so.1 not found (package libfaketime)")


# ----- processes ------------------------------------------------------------------------


def _end_with_parent():
    # If this test process dies without cleaning up (killed by a timeout), the kernel sends
    # SIGTERM to what it started directly. PR_SET_PDEATHSIG is 1.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def _parent_pid(pid):
    stat = Path(f"/proc/{pid}/stat").read_text()
    # The command name may contain blanks and brackets: the parent PID follows the last ')'.
    return int(stat[stat.rindex(")") + 2 :].split()[1])


def descendants(pid):
    children = {}
    for entry in os.scandir("/proc"):
        if entry.name.isdigit():
            try:
                children.setdefault(_parent_pid(entry.name), []).append(int(entry.name))
            except (OSError, ValueError):
                pass
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def processes_with_marker(marker):
    """PIDs of this user's processes whose environment carries the desktop's marker."""
    needle = f"{MARKER_VARIABLE}={marker}".encode() + b"\0"
    found = []
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit() or int(entry.name) == os.getpid():
            continue
        try:
            if needle in Path(entry.path, "environ").read_bytes():
                found.append(int(entry.name))
        except OSError:
            pass
    return [p for p in found if is_running(p)]


def is_running(pid):
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return False
    return stat[stat.rindex(")") + 2] != "Z"


def stop_pids(pids, grace=3.0):
    """SIGTERM, then SIGKILL for whatever still runs after grace seconds."""
    pids = [p for p in pids if is_running(p)]
    for pid in pids:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + grace
    while any(is_running(p) for p in pids) and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
    for pid in pids:
        if is_running(pid):
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)


def stop_process(process, grace=3.0):
    """Stops one process we started, and reaps it."""
    if process.poll() is None:
        stop_pids([process.pid], grace)
    with contextlib.suppress(subprocess.TimeoutExpired):
        process.wait(timeout=5)


# ----- the desktop ------------------------------------------------------------------------


class Desktop:
    """Xvfb, openbox and a session bus, private to this test process."""

    def __init__(self):
        self.marker = uuid.uuid4().hex
        self.started = []  # Popen objects, in the order started
        self.display = None
        self.folder = Path(tempfile.mkdtemp(prefix="dorun-e2e-"))
        runtime = self.folder / "runtime"
        runtime.mkdir(mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", str(self.folder)),
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": str(runtime),
            MARKER_VARIABLE: self.marker,
        }
        self.atspi = None

    def start(self):
        try:
            self._start_x_server()
            self.env["DISPLAY"] = f":{self.display}"
            self._start_window_manager()
            self._settle_keyboard()
            self._start_session_bus()
        except BaseException:
            self.close()
            raise
        return self

    def spawn(self, argv, env=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
              file_size_limit=None, **kwargs):
        """Starts a process on this desktop; file_size_limit (bytes) lowers RLIMIT_FSIZE."""

        def prepare():
            _end_with_parent()
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        process = subprocess.Popen(
            argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
            preexec_fn=prepare, **kwargs,
        )
        self.started.append(process)
        return process

    def _start_x_server(self):
        if os.environ.get(VISIBLE_VARIABLE) == "1" and not os.environ.get("DISPLAY"):
            raise HarnessError(f"{VISIBLE_VARIABLE}=1 shows the tests in a window on the "
                               "screen in DISPLAY, which is not set")
        self.display = self._free_x_server()

    def another_display(self):
        """A second X server of this desktop, without a window manager; its DISPLAY."""
        return f":{self._free_x_server()}"

    def _free_x_server(self):
        # A display number whose socket and lock file are free, at random so that tests
        # running side by side rarely meet; if another test takes the same number at the
        # same moment, Xvfb refuses to start and the next one is tried.
        candidates = [n for n in random.sample(range(100, 900), 40)
                      if not Path(f"/tmp/.X11-unix/X{n}").exists()
                      and not Path(f"/tmp/.X{n}-lock").exists()]
        for number in candidates:
            if self._try_x_server(number):
                return number
        raise HarnessError(f"no free X display; Xvfb said: {self.xvfb_log.read_text()}")

    def _try_x_server(self, number):
        """Starts Xvfb on :number; True once it accepts connections, False if it ended."""
        read_end, write_end = os.pipe()
        self.xvfb_log = self.folder / "Xvfb.log"
        try:
            with open(self.xvfb_log, "wb") as log:
                # -noreset: without it, the server resets whenever its last client leaves
                # and refuses connections meanwhile (a probe leaving before openbox came).
                argv, env = self._x_server_command(number, write_end)
                xvfb = self.spawn(argv, env=env, pass_fds=(write_end,), stdout=log, stderr=log)
            os.close(write_end)
            write_end = None
            # Xvfb writes the number to the pipe once it accepts connections.
            reported = b""
            deadline = time.monotonic() + WAIT_SECONDS
            while not reported.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    break
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                reported += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if reported.strip() == str(number).encode():
            return True
        stop_process(xvfb)
        self.started.remove(xvfb)
        return False

    def _x_server_command(self, number, write_end):
        """The X server for :number and its environment: Xvfb, hidden; or, when asked for,
        Xephyr, a window of the same screen size on the developer's own screen."""
        options = ["-displayfd", str(write_end), "-nolisten", "tcp", "-noreset"]
        if os.environ.get(VISIBLE_VARIABLE) != "1":
            return ["Xvfb", f":{number}", "-screen", "0", SCREEN, *options], self.env
        env = dict(self.env, DISPLAY=os.environ["DISPLAY"])
        if "XAUTHORITY" in os.environ:
            env["XAUTHORITY"] = os.environ["XAUTHORITY"]
        return ["Xephyr", f":{number}", "-screen", SCREEN, "-title", f"Dorun e2e :{number}",
                *options], env

    def _start_window_manager(self):
        log_path = self.folder / "openbox.log"
        with open(log_path, "wb") as log:
            openbox = self.spawn(["openbox", "--sm-disable"], stdout=log, stderr=log)

        def alive(what):
            if openbox.poll() is not None:
                raise HarnessError(f"openbox ended ({openbox.returncode}) while waiting for "
                                   f"{what}: {log_path.read_text(errors='replace')}")

        # openbox announces itself on the root window once it manages windows.
        wait_until(
            lambda: "window id #" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                              check=False),
            "openbox to manage the screen", alive=alive,
        )

    def _settle_keyboard(self):
        # The first synthetic key on a new X server switches the keyboard's source to the test
        # device, which tells every client of a new keymap; openbox then grabs its keys anew
        # and may miss a key sent meanwhile (alt+F4 was lost in about one run of fifteen, and
        # never after a key like this one). One harmless key first, before any program runs.
        self.run(["xdotool", "key", "shift"])

    def _start_session_bus(self):
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise HarnessError("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def run(self, argv, check=True, timeout=WAIT_SECONDS):
        """Runs an X tool on this desktop and returns its output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout,
                                stdin=subprocess.DEVNULL)
        if check and result.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def pyatspi(self):
        if self.atspi is None:
            # pyatspi finds the accessibility bus through the session bus in the environment.
            for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
                os.environ[name] = self.env[name]
            import pyatspi

            self.atspi = pyatspi
        return self.atspi

    def screenshot(self, path, wid=None):
        path = Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        self.run(["import", "-window", "root" if wid is None else str(wid), str(path)])
        return path

    def colours_in(self, wid, left, top, width, height):
        """{(r, g, b): pixel count} of a rectangle of a window's client area, as shown."""
        out = self.run(["import", "-window", str(wid), "-crop",
                        f"{width}x{height}+{left}+{top}", "+repage", "-depth", "8", "txt:-"])
        colours = {}
        for match in re.finditer(r"^\d+,\d+: \((\d+),(\d+),(\d+)", out, re.MULTILINE):
            rgb = tuple(int(v) for v in match.groups())
            colours[rgb] = colours.get(rgb, 0) + 1
        return colours

    def try_screenshot(self, path):
        # A picture for whoever reads a failure must never hide the failure itself.
        with contextlib.suppress(Exception):
            self.screenshot(path)

    def leftover_processes(self):
        pids = set(processes_with_marker(self.marker))
        pids.update(p.pid for p in self.started if p.poll() is None)
        return sorted(pids)

    def close(self):
        """Stops what this desktop started, by PID: first the helpers the buses started on
        demand, then our own processes, newest first. Removes the desktop's folder."""
        try:
            helpers = set(processes_with_marker(self.marker))
            for process in self.started:
                helpers.update(descendants(process.pid))
            helpers -= {p.pid for p in self.started}
            stop_pids(sorted(helpers))
            for process in reversed(self.started):
                stop_process(process)
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)


_desktop = None


def shared_desktop():
    """The one desktop of this test process, started on first use."""
    global _desktop
    if _desktop is None:
        _desktop = Desktop().start()
    return _desktop


def close_shared_desktop():
    """Closes the desktop; returns the PIDs of its processes still running (none, if sound)."""
    global _desktop
    if _desktop is None:
        return []
    desktop, _desktop = _desktop, None
    desktop.close()
    return desktop.leftover_processes()


# ----- one run of the program -------------------------------------------------------------


class ProgramRun:
    """The program running on the desktop with a settings folder of its own."""

    def __init__(self, desktop, program, settings=None, faked_moment=FAKED_MOMENT,
                 file_size_limit=None, arguments=(), env=None, display=None):
        """settings: the text or bytes of DORUN.INI, or None for no file at all.
        file_size_limit: the largest file the program may write, in bytes (ulimit -f).
        arguments: the program's command line; env: variables to add or replace.
        display: another X display of the desktop to run on (the X tools below still look
        at the desktop's own)."""
        self.desktop = desktop
        self.folder = Path(tempfile.mkdtemp(prefix="run-", dir=desktop.folder))
        self.config_home = self.folder / "config"
        self.config_home.mkdir()
        self.settings_file = self.config_home / "dorun" / "DORUN.INI"
        if settings is not None:
            self.settings_file.parent.mkdir()
            data = settings.encode() if isinstance(settings, str) else settings
            self.settings_file.write_bytes(data)
        env_overrides = env or {}
        env = dict(desktop.env)
        env.update({
            "XDG_CONFIG_HOME": str(self.config_home),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LD_PRELOAD": faketime_library(),
            "FAKETIME": faked_moment,
            "NO_FAKE_STAT": "1",
        })
        env.update(env_overrides)
        if display is not None:
            env["DISPLAY"] = display
        self.log_path = self.folder / "program.log"
        with open(self.log_path, "wb") as log:
            self.process = desktop.spawn([str(program), *arguments], env=env, stdout=log,
                                         stderr=log, file_size_limit=file_size_limit)
        self.pid = self.process.pid
        self.app = None

    def close(self):
        """Stops the program if it still runs, and whatever it started."""
        helpers = descendants(self.pid) if self.process.poll() is None else []
        stop_process(self.process)
        stop_pids(helpers)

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

    def wait_for_window(self, title, timeout=WAIT_SECONDS):
        return wait_until(lambda: self.find_window(title), f'a window titled "{title}"',
                          timeout, self.check_alive)

    def wait_for_new_window(self, known=(), timeout=WAIT_SECONDS):
        """(id, title) of the first visible window of the program that is not in known."""

        def new_window():
            for wid, title in self.visible_windows().items():
                if wid not in known and title:
                    return wid, title
            return None

        return wait_until(new_window, "a new window of the program", timeout, self.check_alive)

    def wait_for_window_gone(self, wid, timeout=WAIT_SECONDS):
        wait_until(lambda: wid not in self.visible_windows(), f"window {wid} to go", timeout,
                   self.check_alive)

    def wait_for_title(self, wid, title, timeout=WAIT_SECONDS):
        try:
            wait_until(lambda: self.window_title(wid) == title, f'the title "{title}"',
                       timeout, self.check_alive)
        except HarnessError as error:
            raise HarnessError(f'{error}; window {wid} is titled "{self.window_title(wid)}", '
                               f"visible: {self.visible_windows()}") from None

    def frame_extents(self, wid):
        """(left, right, top, bottom) of the frame the window manager puts around the window."""
        out = self.desktop.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"])
        return tuple(int(n) for n in re.findall(r"\d+", out.partition("=")[2]))

    def frame_origin(self, wid):
        """The screen position of the window's frame: what the program calls its place."""
        left, top, _, _ = self.client_geometry(wid)
        frame_left, _, frame_top, _ = self.frame_extents(wid)
        return left - frame_left, top - frame_top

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
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(wid)])

    def key(self, wid, *keys):
        """Activates the window, then presses and releases each key in turn."""
        self.activate(wid)
        self.desktop.run(["xdotool", "key", "--delay", "20", *keys])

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
        # "mousemove --sync" waits for the pointer to move, and so for ever when it is there
        # already (a second click on the same button).
        here = self.desktop.run(["xdotool", "getmouselocation", "--shell"])
        if re.search(rf"^X={x}$", here, re.M) and re.search(rf"^Y={y}$", here, re.M):
            self.desktop.run(["xdotool", "click", "1"])
        else:
            self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])

    # ----- controls through AT-SPI

    def application(self):
        """The program's accessible application, found by its process id."""
        if self.app is None:
            pyatspi = self.desktop.pyatspi()

            def find():
                desktop = pyatspi.Registry.getDesktop(0)
                desktop.clear_cache()
                for app in desktop:
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                return None

            self.app = wait_until(find, "the program on the accessibility bus",
                                  alive=self.check_alive)
        return self.app

    def accessible_window(self, title, wid=None):
        """The program's showing accessible top-level window with this name. Hidden windows
        may carry the same name; with wid, the one that covers that X window's client area."""
        pyatspi = self.desktop.pyatspi()
        origin = self.client_geometry(wid)[:2] if wid is not None else None

        def covers(window):
            x, y, w, h = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return x <= origin[0] < x + w and y <= origin[1] < y + h

        def find():
            app = self.application()
            app.clear_cache()
            showing = [w for w in app if w is not None and w.name == title
                       and w.getState().contains(pyatspi.STATE_SHOWING)]
            if origin is not None:
                showing = [w for w in showing if covers(w)]
            return showing[0] if len(showing) == 1 else None

        return wait_until(find, f'one showing "{title}" on the accessibility bus',
                          alive=self.check_alive)

    def window_controls(self, wid, title):
        """Every control of the window, read fresh, each with .pos: its top left corner
        relative to the window's client area, or None when the control is not showing."""
        pyatspi = self.desktop.pyatspi()
        left, top, _, _ = self.client_geometry(wid)
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                child.clear_cache()
                control = Control(child, pyatspi)
                control.pos = None
                if control.showing and control.screen_box is not None:
                    control.pos = (control.screen_box[0] - left, control.screen_box[1] - top)
                found.append(control)
                walk(child)

        window = self.accessible_window(title, wid)
        window.clear_cache()
        walk(window)
        return found


class FocusEvents:
    """The accessible objects that gain the keyboard focus, in order, as a screen reader hears
    of them."""

    EVENT = "object:state-changed:focused"

    def __init__(self, desktop):
        self.pyatspi = desktop.pyatspi()
        from gi.repository import GLib

        self._context = GLib.MainContext.default()
        self._focused = []
        self.pyatspi.Registry.registerEventListener(self._record, self.EVENT)

    def _record(self, event):
        if event.detail1 == 1 and event.source is not None:
            self._focused.append(event.source)

    def wait_for(self, role, name=None, alive=None):
        """The latest object of this role (and name) to have gained the focus, or the first
        one to gain it from now on. The events arrive while this waits."""

        def found():
            while self._context.iteration(False):
                pass
            hits = [a for a in self._focused
                    if a.getRoleName() == role and (name is None or a.name == name)]
            return hits[-1] if hits else None

        return wait_until(found, f"a {role} {name or ''} to gain the focus", alive=alive)

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self._record, self.EVENT)


class Control:
    """A snapshot of one accessible control: role, name, text, states, place on the screen."""

    def __init__(self, accessible, pyatspi):
        self.accessible = accessible
        self.role = accessible.getRoleName()
        self.name = accessible.name
        states = accessible.getState()
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        self.enabled = states.contains(pyatspi.STATE_ENABLED)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)
        try:
            text = accessible.queryText()
            self.text = text.getText(0, text.characterCount)
        except NotImplementedError:
            self.text = None
        try:
            # Screen coordinates: Qt reports window coordinates as screen ones too.
            extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.screen_box = (extents.x, extents.y, extents.width, extents.height)
        except NotImplementedError:
            self.screen_box = None

    def centre_on_screen(self):
        x, y, w, h = self.screen_box
        return x + w // 2, y + h // 2

    def __repr__(self):
        return (f"Control({self.role!r}, {self.name!r}, text={self.text!r}, "
                f"showing={self.showing}, pos={getattr(self, 'pos', None)})")


def control_at(controls, role, left, top, tolerance=2):
    """The one showing control of this role whose top left corner lies at (left, top)."""
    hits = controls_at(controls, role, left, top, tolerance)
    if len(hits) != 1:
        raise HarnessError(f"expected one {role} at ({left}, {top}), found {hits}; "
                           f"all controls: {controls}")
    return hits[0]


def controls_at(controls, role, left, top, tolerance=2):
    return [c for c in controls if c.role == role and c.pos is not None
            and abs(c.pos[0] - left) <= tolerance and abs(c.pos[1] - top) <= tolerance]


def controls_named(controls, name, role=None):
    return [c for c in controls if c.name == name and (role is None or c.role == role)]


# ----- a screen reader ----------------------------------------------------------------------


class ScreenReader:
    """The Orca screen reader on the desktop. Its debug log records every utterance, also
    with no speech synthesizer behind it (none is used here): that log is what a blind user
    would hear. Raises unittest.SkipTest where Orca is missing or cannot start."""

    STARTED = "ORCA: Startup complete notification made"
    # The utterance in quotes, then the voice it is said with: "'Fertig push button.'{...}".
    UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?[\[{]")

    def __init__(self, desktop):
        if shutil.which("orca") is None:
            raise unittest.SkipTest("the screen reader Orca is not installed")
        self.folder = desktop.folder / "orca"
        home = self.folder / "home"
        settings = self.folder / "settings"
        for folder in (home, settings):
            folder.mkdir(parents=True)
        # No speech server: the utterances still go to the log. No braille, no sounds.
        quiet = {"speechServerFactory": "", "enableBraille": False, "enableSound": False}
        (settings / "user-settings.conf").write_text(json.dumps({
            "general": quiet, "pronunciations": {}, "keybindings": {},
            "profiles": {"default": {"profile": ["Default", "default"], **quiet}}}))
        env = dict(desktop.env)
        # Orca's own files and settings stay in this folder, away from the user's.
        env["HOME"] = str(home)
        # Orca writes its debug log in blocks to a file, but line by line to a terminal: the
        # log goes to a pseudo-terminal, and a thread copies what comes out of it.
        self.log_path = self.folder / "debug.log"
        self.output_path = self.folder / "output.log"
        self._lines = []
        self._lock = threading.Lock()
        terminal, log_end = os.openpty()
        tty.setraw(log_end)
        # Our own hold on the terminal's other end keeps it open until Orca has opened it.
        self._terminal, self._log_end = terminal, log_end
        self._copier = threading.Thread(target=self._copy_log, daemon=True)
        self._copier.start()
        with open(self.output_path, "wb") as output:
            self.process = desktop.spawn(
                ["orca", "--debug-file", os.ttyname(log_end), "-u", str(settings)], env=env,
                stdout=output, stderr=subprocess.STDOUT)
        try:
            wait_until(lambda: self.STARTED in self.log(), "Orca to start", timeout=30,
                       alive=self._check_alive)
        except HarnessError as error:
            self.close()
            raise unittest.SkipTest(f"Orca cannot start here: {error}; its output: "
                                    f"{self.output_path.read_text(errors='replace')[-2000:]}")

    def _copy_log(self):
        pending = b""
        with open(self.log_path, "wb") as copy:
            while True:
                try:
                    chunk = os.read(self._terminal, 65536)
                except OSError:  # every hold on the other end is gone: Orca has ended
                    break
                if not chunk:
                    break
                copy.write(chunk)
                copy.flush()
                pending += chunk
                *complete, pending = pending.split(b"\n")
                with self._lock:
                    self._lines.extend(line.decode(errors="replace") for line in complete)

    def _check_alive(self, what):
        if self.process.poll() is not None:
            raise HarnessError(f"Orca ended ({self.process.returncode}) while waiting for {what}")

    def log(self):
        with self._lock:
            return "\n".join(self._lines)

    def spoken(self):
        """Everything Orca has said so far, one utterance a line, in order."""
        with self._lock:
            lines = list(self._lines)
        return [match.group(1) for match in map(self.UTTERANCE.search, lines) if match]

    def wait_for(self, utterance, after=0, timeout=WAIT_SECONDS):
        """Waits until Orca says exactly this, later than the first `after` utterances;
        returns the number of utterances up to and including it."""

        def said():
            lines = self.spoken()
            for index in range(after, len(lines)):
                if lines[index] == utterance:
                    return index + 1
            return None

        try:
            return wait_until(said, f"Orca to say {utterance!r}", timeout, self._check_alive)
        except HarnessError as error:
            raise HarnessError(f"{error}; it said: {self.spoken()[after:]}") from None

    def close(self):
        stop_process(self.process)
        with contextlib.suppress(OSError):
            os.close(self._log_end)
        self._copier.join(timeout=5)
        with contextlib.suppress(OSError):
            os.close(self._terminal)


# ----- tests ------------------------------------------------------------------------------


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
