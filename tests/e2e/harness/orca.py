# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Orca screen reader on a desktop, and what it says."""

import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty
import unittest
from pathlib import Path

from .processes import stop_process
from .waiting import POLL_SECONDS, WAIT_SECONDS, HarnessError, wait_until


class ScreenReader:
    """The Orca screen reader on the desktop. Its debug log records every utterance, also
    with no speech synthesizer behind it (none is used here): that log is what a blind user
    would hear. Raises unittest.SkipTest where Orca is missing, or where it cannot run beside
    another Orca because the machine gives it no process namespace; an Orca that is slow to
    start is waited for (a busy machine makes it so), one that does not start fails the test.

    Orca refuses to start while another Orca of the same user runs anywhere on the machine
    (it looks for processes named orca): each one here runs in a process namespace of its
    own, where it sees none but itself, with its own settings and files, on the session bus
    of its desktop. It ignores SIGTERM: it is ended with SIGKILL once its log is read."""

    STARTED = "ORCA: Startup complete notification made"
    # Orca starts in a few seconds on an idle machine, in much longer while builds run beside
    # it; only an Orca that has not started after this long has failed.
    START_SECONDS = 120
    # The utterance in quotes, then the voice it is said with: "'Fertig push button.'{...}".
    UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?[\[{]")

    # A process namespace with a /proc of its own; as any user but root, in a user namespace
    # that maps the user to itself. --kill-child: Orca ends with unshare.
    OWN_NAMESPACE = ["unshare", *([] if os.geteuid() == 0 else ["--map-current-user"]),
                     "--pid", "--mount-proc", "--kill-child"]

    def __init__(self, desktop, keep_log=None):
        """keep_log: where Orca's debug log is copied when it ends, for a reader of a failed
        test."""
        self.keep_log = keep_log
        if shutil.which("orca") is None:
            raise unittest.SkipTest("the screen reader Orca is not installed")
        self.folder = Path(tempfile.mkdtemp(prefix="orca-", dir=desktop.folder))
        home = self.folder / "home"
        settings = self.folder / "settings"
        for folder in (home, settings):
            folder.mkdir(parents=True)
        # No speech server: the utterances still go to the log. No braille, no sounds.
        quiet = {"speechServerFactory": "", "enableBraille": False, "enableSound": False}
        (settings / "user-settings.conf").write_text(json.dumps({
            "general": quiet, "pronunciations": {}, "keybindings": {},
            "profiles": {"default": {"profile": ["Default", "default"], **quiet}}}))
        # Orca's own files and settings stay in this folder, away from the user's; the
        # desktop's environment gives it the desktop's session bus and accessibility bus.
        env = dict(desktop.env, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_DATA_HOME=str(home / ".local" / "share"),
                   XDG_CACHE_HOME=str(home / ".cache"),
                   XDG_STATE_HOME=str(home / ".local" / "state"))
        # Orca writes its debug log in blocks to a file, but line by line to a terminal: the
        # log goes to a pseudo-terminal, and a thread copies what comes out of it.
        self.log_path = self.folder / "debug.log"
        self.output_path = self.folder / "output.log"
        self._lines = []
        self._bytes_read = 0
        self._lock = threading.Lock()
        terminal, log_end = os.openpty()
        tty.setraw(log_end)
        # Our own hold on the terminal's other end keeps it open until Orca has opened it.
        self._terminal, self._log_end = terminal, log_end
        self._copier = threading.Thread(target=self._copy_log, daemon=True)
        self._copier.start()
        orca = ["orca", "--debug-file", os.ttyname(log_end), "-u", str(settings)]
        deadline = time.monotonic() + self.START_SECONDS
        self.process = self._start(desktop, [*self.OWN_NAMESPACE, *orca], env)
        own_namespace = not self._ended_before_orca(deadline)
        if not own_namespace:
            # No namespaces on this machine (unshare refused): Orca as it is, which starts
            # where no other Orca of the user runs.
            self.process = self._start(desktop, orca, env)
        try:
            wait_until(lambda: self.STARTED in self.log(),
                       f"Orca to start ({self.START_SECONDS} s from its launch)",
                       timeout=max(0.0, deadline - time.monotonic()), alive=self._check_alive)
        except HarnessError as error:
            ended = self.process.poll() is not None
            self.close()
            output = self.output_path.read_text(errors="replace")[-2000:]
            if own_namespace or not ended:
                raise HarnessError(f"{error}; its output: {output}") from None
            reason = (f"Orca ended before it started, without a process namespace of its own "
                      f"(another Orca of the user may run): {error}; its output: {output}")
            print(f"skipped: {reason}", flush=True)
            raise unittest.SkipTest(reason) from None

    def _start(self, desktop, argv, env):
        with open(self.output_path, "wb") as output:
            # unshare ignores SIGTERM: SIGKILL it, and so Orca, should this process die.
            return desktop.spawn(argv, env=env, stdout=output, stderr=subprocess.STDOUT,
                                 death_signal=signal.SIGKILL)

    def _ended_before_orca(self, deadline):
        """Whether unshare ended with its own error before it started Orca. Waits until it
        has ended or Orca has written to its log (by the deadline at most): on a busy machine
        a refusal may come late, and one taken for a start would fail the test."""
        while (self.process.poll() is None and time.monotonic() < deadline
               and not self._log_begun()):
            time.sleep(POLL_SECONDS)
        return (self.process.poll() is not None
                and self.output_path.read_text(errors="replace").startswith("unshare:"))

    def _log_begun(self):
        with self._lock:
            return self._bytes_read > 0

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
                    self._bytes_read += len(chunk)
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

    def _wait_for_quiet_log(self, quiet=0.2, limit=3.0):
        """Waits until Orca has written nothing for quiet seconds (at most limit seconds):
        what it was saying is in the log."""
        deadline = time.monotonic() + limit
        last, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            with self._lock:
                read = self._bytes_read
            if read != last:
                last, since = read, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.05)

    def close(self):
        """Ends Orca; its debug log is kept as keep_log where that was given."""
        if self.process.poll() is None:
            self._wait_for_quiet_log()
            # SIGTERM would only cost the grace time: Orca does not end on it.
            with contextlib.suppress(ProcessLookupError):
                os.kill(self.process.pid, signal.SIGKILL)
        stop_process(self.process)
        with contextlib.suppress(OSError):
            os.close(self._log_end)
        self._copier.join(timeout=5)
        with contextlib.suppress(OSError):
            os.close(self._terminal)
        if self.keep_log is not None:
            with contextlib.suppress(OSError):
                shutil.copyfile(self.log_path, self.keep_log)


