# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The processes a test starts: found by PID, by parent or by the desktop's marker, and
stopped by PID."""

import contextlib
import ctypes
import os
import signal
import subprocess
import time
from pathlib import Path

from .waiting import POLL_SECONDS

# Marks every process of one desktop, so that cleanup also finds the helpers that the
# session bus starts on demand (the accessibility bus and its registry).
MARKER_VARIABLE = "DORUN_E2E_DESKTOP"


def end_with_parent(signal_number=signal.SIGTERM):
    """For a child, before exec: if this test process dies without cleaning up (killed by a
    timeout), the kernel sends the signal to what it started directly."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal_number)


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
