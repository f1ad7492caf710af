#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Starts the program again and again and counts the starts whose first window never comes up.

    /usr/bin/python3 tests/e2e/stress_first_window.py --program build/src/dorun \\
        --launches 250 --mode both [--busy 2] [--first box]

Each start runs the program on a private X screen (Xvfb) and waits for its first window to be
mapped and managed by the window manager (openbox gives it WM_STATE Normal). Two ways:
  running  one openbox for all starts, as on a desktop that has been up for a while;
  fresh    a new openbox for every start, the program started the moment openbox is, so that
           its window may come while the window manager is still taking the screen.
--first box starts with a settings file whose reminder is due, so that the program's first
window is its modal start-up box ("Information") instead of the main window.
--busy N keeps N processes spinning meanwhile, a loaded machine. A start without a mapped
window is described (its windows' map states, its output) and the run goes on. Prints one
line per mode and exits with 1 when any start failed. Not part of the test suite: hundreds of
starts take minutes.
"""

import argparse
import multiprocessing
import os
import re
import signal
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import harness  # noqa: E402
from test_startup import settings_text  # noqa: E402

# The first window of each start, and the settings file that makes it come first.
FIRST_WINDOWS = {
    # A household with a wedding date: no box comes before the main window.
    "main": settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000"),
    # The reminder looks 400 days ahead: the box names the next wedding anniversary.
    "box": settings_text(("Anna", "", "", ""), ("01.02.1960", "", "", ""), "01.01.2000", "1",
                         "400"),
}


# A window later than this came up only when asked a second time, or on a very busy machine.
LATE_SECONDS = 2.5


def stop_on_signal(number, frame):
    # Unwinds through every finally: the desktop and the spinners are stopped.
    raise SystemExit(f"stopped by signal {number}")


def spin():
    signal.signal(signal.SIGTERM, signal.SIG_DFL)
    while True:
        pass


def managed_windows(desktop, pid):
    """The program's windows that are mapped and managed (WM_STATE Normal)."""
    out = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
    found = []
    for wid in out.split():
        state = desktop.run(["xprop", "-id", wid, "WM_STATE"], check=False)
        if re.search(r"window state: Normal", state):
            found.append(wid)
    return found


def describe(desktop, run):
    """What the failed start left on the screen: each of the program's windows with its map
    state, and the program's output."""
    lines = []
    out = desktop.run(["xdotool", "search", "--pid", str(run.pid)], check=False)
    for wid in out.split():
        info = desktop.run(["xwininfo", "-id", wid], check=False)
        state = re.search(r"Map State: (\w+)", info)
        geometry = re.search(r"-geometry (\S+)", info)
        lines.append(f"  window {wid} {run.window_title(wid)!r}: "
                     f"{state.group(1) if state else '?'} {geometry.group(1) if geometry else ''}")
    lines.append("  output: " + run.output().strip().replace("\n", "\n          "))
    return "\n".join(lines)


def start_openbox(desktop):
    log = open(desktop.folder / "openbox.log", "ab")
    process = desktop.spawn(["openbox", "--sm-disable"], stdout=log, stderr=log)
    log.close()
    return process


def wait_for_openbox(desktop, openbox):
    def alive(what):
        if openbox.poll() is not None:
            raise harness.HarnessError(f"openbox ended while waiting for {what}")

    harness.wait_until(
        lambda: "window id #" in desktop.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                             check=False),
        "openbox to manage the screen", alive=alive)


def stop_openbox(desktop, openbox):
    harness.stop_process(openbox)
    desktop.started.remove(openbox)
    # The next openbox must not take the announcement of this one for its own.
    desktop.run(["xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK"], check=False)


def one_start(desktop, program, settings, timeout):
    """Starts the program; (seconds to its window, None) when its window came up, else
    (None, a description of the start)."""
    run = harness.ProgramRun(desktop, program, settings)
    try:
        began = time.monotonic()
        deadline = began + timeout
        while time.monotonic() < deadline:
            if managed_windows(desktop, run.pid):
                return time.monotonic() - began, None
            if run.process.poll() is not None:
                return None, (f"the program ended ({run.process.returncode})\n"
                              f"{describe(desktop, run)}")
            time.sleep(harness.POLL_SECONDS)
        return None, f"no managed window after {timeout:.0f} s\n{describe(desktop, run)}"
    finally:
        run.close()


def stress(mode, desktop, program, settings, launches, timeout):
    """(numbers of the failed starts, seconds each good start took to its window)."""
    failures, times = [], []
    openbox = next(p for p in desktop.started if p.args[0] == "openbox")
    for number in range(1, launches + 1):
        if mode == "fresh":
            stop_openbox(desktop, openbox)
            # The program starts at the same moment as its window manager.
            openbox = start_openbox(desktop)
        seconds, failure = one_start(desktop, program, settings, timeout)
        if mode == "fresh":
            wait_for_openbox(desktop, openbox)
        if failure:
            failures.append(number)
            print(f"{mode} start {number}: {failure}", flush=True)
        else:
            times.append(seconds)
    return failures, times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--launches", type=int, default=250, help="starts per mode")
    parser.add_argument("--mode", choices=("running", "fresh", "both"), default="both")
    parser.add_argument("--first", choices=tuple(FIRST_WINDOWS), default="main",
                        help="the program's first window: its main window or its start-up box")
    parser.add_argument("--busy", type=int, default=0, help="spinning processes meanwhile")
    parser.add_argument("--timeout", type=float, default=20.0,
                        help="seconds a start may take to show its window")
    args = parser.parse_args()
    program = str(Path(args.program).resolve())
    signal.signal(signal.SIGTERM, stop_on_signal)

    spinners = [multiprocessing.Process(target=spin, daemon=True) for _ in range(args.busy)]
    for spinner in spinners:
        spinner.start()
    desktop = harness.Desktop().start()
    failed = False
    try:
        for mode in ("running", "fresh") if args.mode == "both" else (args.mode,):
            began = time.monotonic()
            failures, times = stress(mode, desktop, program, FIRST_WINDOWS[args.first],
                                     args.launches, args.timeout)
            failed |= bool(failures)
            times.sort()
            late = sum(t > LATE_SECONDS for t in times)
            print(f"{mode}, {args.first} window first: {len(failures)} of {args.launches} starts "
                  f"without a mapped window; "
                  f"window after {times[len(times) // 2] if times else 0:.2f} s (median), "
                  f"{late} after more than {LATE_SECONDS} s "
                  f"({time.monotonic() - began:.0f} s, load {os.getloadavg()[0]:.1f})",
                  flush=True)
    finally:
        desktop.close()
        for spinner in spinners:
            spinner.terminate()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
