# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop: an X screen (Xvfb), the openbox window manager and a D-Bus session bus
that carries the accessibility bus, with the X tools the tests look and act through.

With DORUN_E2E_VISIBLE=1 the private screen is a Xephyr window on the screen in DISPLAY
instead, so that a developer can watch the tests; everything else stays the same."""

import contextlib
import os
import random
import re
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import time
import uuid
from pathlib import Path

from .processes import (MARKER_VARIABLE, descendants, end_with_parent, processes_with_marker,
                        stop_pids, stop_process)
from .waiting import WAIT_SECONDS, HarnessError, wait_until
from .xevents import XEventLog

# The screen's size: 1280x1024, or WIDTHxHEIGHT as DORUN_E2E_SCREEN gives it (the tests of a
# small screen).
SCREEN_VARIABLE = "DORUN_E2E_SCREEN"
SCREEN_SIZE = tuple(int(n) for n in os.environ.get(SCREEN_VARIABLE, "1280x1024").split("x"))
SCREEN = f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24"
# Set to 1: the private screen is shown in a window on the screen in DISPLAY.
VISIBLE_VARIABLE = "DORUN_E2E_VISIBLE"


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
        self.events = None

    def start(self):
        try:
            self._start_x_server()
            self.env["DISPLAY"] = f":{self.display}"
            # Recorded from before the window manager on, for whoever reads a failed wait.
            self.events = XEventLog(self.env["DISPLAY"])
            self._start_window_manager()
            self._settle_keyboard()
            self._start_session_bus()
        except BaseException:
            self.close()
            raise
        return self

    def spawn(self, argv, env=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
              file_size_limit=None, death_signal=signal.SIGTERM, **kwargs):
        """Starts a process on this desktop; file_size_limit (bytes) lowers RLIMIT_FSIZE;
        death_signal ends it when this test process dies."""

        def prepare():
            end_with_parent(death_signal)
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

    def add_panel(self, height):
        """A panel along the top of the screen, height pixels tall, that the window manager
        keeps windows off: the work area begins below it. It stays until the desktop closes."""
        title = f"dorun-e2e-panel-{self.marker[:8]}"
        self.spawn(["xmessage", "-geometry", f"{SCREEN_SIZE[0]}x{height}+0+0", "-title", title,
                    "-buttons", "", " "])
        wid = wait_until(lambda: self.run(["xdotool", "search", "--name", f"^{title}$"],
                                          check=False).split(), "the panel")[0]
        self.run(["xprop", "-id", wid, "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT",
                  f"0, 0, {height}, 0"])
        wait_until(lambda: self.work_area()[1] == height, "the work area below the panel")

    def start_wayland_compositor(self):
        """Weston, headless and without XWayland, on a socket of its own in the desktop's
        runtime folder, until the desktop closes; the socket's name, for WAYLAND_DISPLAY."""
        name = f"wayland-dorun-{self.marker[:8]}"
        log = self.folder / "weston.log"
        with open(log, "wb") as output:
            weston = self.spawn(["weston", "--backend=headless-backend.so", f"--socket={name}",
                                 "--idle-time=0", "--no-config"], stdout=output, stderr=output)
        socket = Path(self.env["XDG_RUNTIME_DIR"]) / name

        def alive(what):
            if weston.poll() is not None:
                raise HarnessError(f"weston ended ({weston.returncode}) while waiting for "
                                   f"{what}: {log.read_text(errors='replace')[-2000:]}")

        wait_until(socket.exists, "weston's socket", alive=alive)
        return name

    def work_area(self):
        """(left, top, width, height) of the current desktop's work area: the screen without
        its panels, as the window manager tells it."""
        out = self.run(["xprop", "-root", "_NET_WORKAREA"])
        return tuple(int(n) for n in re.findall(r"\d+", out.partition("=")[2])[:4])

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

    # ----- what a failed wait for a window prints

    def window_report(self, pid=None, title=None, since=0.0):
        """For a wait for a window that came to nothing: the windows of the process (pid), or
        of the screen, mapped or not, each with its map state, whether the window manager
        manages it (WM_STATE) and lists it (_NET_CLIENT_LIST); the list itself; the X events
        of those windows since the moment since (monotonic seconds); and first a verdict on
        the windows titled so (on all of them without title)."""
        argv = ["xdotool", "search"]
        argv += ["--pid", str(pid)] if pid is not None else ["--name", "."]
        windows = [int(w) for w in self.run(argv, check=False).split()]
        titles = {w: self.run(["xdotool", "getwindowname", str(w)], check=False).rstrip("\n")
                  for w in windows}
        client_list = self.client_list()
        lines = {w: self._window_line(w, titles[w], client_list) for w in windows}
        asked = [lines[w] for w in windows if title is None or titles[w] == title]
        if not asked:
            verdict = "there is none"
        elif not any(" mapped " in line for line in asked):
            verdict = "none of them is mapped"
        elif not any(" managed " in line for line in asked):
            verdict = "mapped, but the window manager never took it"
        else:
            verdict = "mapped and managed: it came, or changed, too late"
        whose = f"pid {pid}" if pid is not None else "the screen"
        which = f'titled "{title}"' if title is not None else "of it"
        report = [f"X windows of {whose}; those {which}: {verdict}"]
        report += [f"  {lines[w]}" for w in windows]
        report.append("  _NET_CLIENT_LIST: " + (", ".join(
            f'{w:#x} "{self.run(["xdotool", "getwindowname", str(w)], check=False).strip()}"'
            for w in client_list) or "empty"))
        if self.events is not None and windows:
            history = self.events.history(windows, since)
            report.append("  X events of these windows and their frames:" if history
                          else "  no X events of these windows recorded")
            report += [f"    {line}" for line in history]
        return "\n".join(report)

    def client_list(self):
        """The window manager's list of the windows it manages (_NET_CLIENT_LIST)."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out.partition("#")[2])]

    def _window_line(self, wid, title, client_list):
        info = self.run(["xwininfo", "-id", str(wid)], check=False)
        map_state = re.search(r"Map State: (\w+)", info)
        geometry = re.search(r"-geometry (\S+)", info)
        override = re.search(r"Override Redirect State: (\w+)", info)
        wm_state = re.search(r"window state: (\w+)",
                             self.run(["xprop", "-id", str(wid), "WM_STATE"], check=False))
        viewable = map_state and map_state.group(1) == "IsViewable"
        return " ".join([
            f'{wid:#x} "{title}":',
            "mapped" if viewable else (map_state.group(1) if map_state else "gone"),
            geometry.group(1) if geometry else "",
            f"managed (WM_STATE {wm_state.group(1)})" if wm_state else "unmanaged (no WM_STATE)",
            "listed" if wid in client_list else "not in _NET_CLIENT_LIST",
            "override-redirect" if override and override.group(1) == "yes" else "",
        ]).replace("  ", " ").strip()

    def leftover_processes(self):
        pids = set(processes_with_marker(self.marker))
        pids.update(p.pid for p in self.started if p.poll() is None)
        return sorted(pids)

    def close(self):
        """Stops what this desktop started, by PID: first the helpers the buses started on
        demand, then our own processes, newest first. Removes the desktop's folder."""
        try:
            if self.events is not None:
                self.events.close()
                self.events = None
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
    """The one desktop of this test process, started on first use. pyatspi binds to the
    accessibility bus it first finds: one desktop per test process."""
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
