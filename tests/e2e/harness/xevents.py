# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the X server reports of the windows on a screen: when each top-level window was made,
mapped, put into a frame by the window manager, unmapped and destroyed.

A wait for a window that comes to nothing prints these events, so that a window that was never
mapped is told from one that came late."""

import ctypes
import ctypes.util
import select
import sys
import threading
import time

CREATE_NOTIFY, DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY = 16, 17, 18, 19
REPARENT_NOTIFY = 21
EVENT_NAMES = {CREATE_NOTIFY: "created", DESTROY_NOTIFY: "destroyed",
               UNMAP_NOTIFY: "unmapped", MAP_NOTIFY: "mapped", REPARENT_NOTIFY: "reparented"}
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent:
    """One recorded event: when (monotonic seconds), what, which window, and the window it was
    reported to (the root for the top-level windows, the window itself for a client window
    inside its frame)."""

    __slots__ = ("moment", "serial", "kind", "window", "reported_to", "parent",
                 "override_redirect")

    def __init__(self, moment, serial, kind, window, reported_to, parent, override_redirect):
        self.moment, self.serial, self.kind, self.window = moment, serial, kind, window
        self.reported_to, self.parent, self.override_redirect = (reported_to, parent,
                                                                 override_redirect)

    def describe(self, since):
        text = f"{self.moment - since:+8.3f} s  {EVENT_NAMES[self.kind]:<10} {self.window:#x}"
        if self.kind in (CREATE_NOTIFY, REPARENT_NOTIFY):
            text += f" in {self.parent:#x}"
        if self.override_redirect:
            text += " (override-redirect)"
        return text


class XEventLog:
    """Records, from the moment it is made, the structure events of every window whose parent
    is the root window, and of every such window itself (its map and unmap inside the window
    manager's frame)."""

    def __init__(self, display):
        self.xlib = xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        xlib.XPending.argtypes = [ctypes.c_void_p]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # A window may be gone before its events are asked for: Xlib's default handler would
        # end this process for that BadWindow.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore_errors = handler_type(lambda display, error: 0)
        xlib.XSetErrorHandler.argtypes = [handler_type]
        xlib.XSetErrorHandler(self._ignore_errors)
        self.display = xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise OSError(f"cannot open display {display}")
        self.root = xlib.XDefaultRootWindow(self.display)
        xlib.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        xlib.XFlush(self.display)
        self.events = []
        self._lock = threading.Lock()
        self._stopping = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        # XEvent is a union of 24 longs. On LP64 every structure event has its type at 0, the
        # request's serial number at 8, the window it is reported to at 32 and the window at
        # 40; then CreateNotify has override_redirect at 68, MapNotify at 48, ReparentNotify
        # the new parent at 48 and override_redirect at 64; CreateNotify's parent is the
        # reported-to window.
        event = (ctypes.c_long * 24)()
        fd = self.xlib.XConnectionNumber(self.display)
        while not self._stopping:
            if not self.xlib.XPending(self.display):
                select.select([fd], [], [], 0.1)
                continue
            self.xlib.XNextEvent(self.display, event)
            moment = time.monotonic()
            raw = ctypes.string_at(event, 72)

            def field(offset, size=8):
                return int.from_bytes(raw[offset:offset + size], sys.byteorder)

            kind = field(0, 4)
            if kind not in EVENT_NAMES:
                continue
            reported_to, window = field(32), field(40)
            parent, override = 0, 0
            if kind == CREATE_NOTIFY:
                parent, override = reported_to, field(68, 4)
                if parent == self.root:
                    # Its map and unmap inside a frame reach the root no more.
                    self.xlib.XSelectInput(self.display, window, STRUCTURE_NOTIFY_MASK)
                    self.xlib.XFlush(self.display)
            elif kind == MAP_NOTIFY:
                override = field(48, 4)
            elif kind == REPARENT_NOTIFY:
                parent, override = field(48), field(64, 4)
            with self._lock:
                self.events.append(XEvent(moment, field(8), kind, window, reported_to, parent,
                                          override))

    def recorded(self):
        with self._lock:
            return list(self.events)

    def top_level_maps(self, since):
        """The moments of the top-level windows mapped on the root window at or after the
        moment since (with a reparenting window manager: frames, each mapped once it holds
        its client), in order."""
        return [event.moment for event in self.recorded()
                if event.moment >= since and event.kind == MAP_NOTIFY
                and event.reported_to == self.root and not event.override_redirect]

    def first_map_after(self, moment):
        """The moment of the first top-level window mapped at or after moment, or None."""
        maps = self.top_level_maps(moment)
        return maps[0] if maps else None

    def history(self, windows, since):
        """The lines of the events of these windows and of the frames they were put into."""
        windows = set(windows)
        events = self.recorded()
        frames = {e.parent for e in events
                  if e.kind == REPARENT_NOTIFY and e.window in windows and e.parent != self.root}
        # An event reported both to the root and to the window itself is shown once.
        seen, lines = set(), []
        for event in events:
            if event.window in windows | frames and event.moment >= since:
                key = (event.serial, event.kind, event.window)
                if key not in seen:
                    seen.add(key)
                    role = "frame" if event.window in frames else "window"
                    lines.append(f"{role:<6} {event.describe(since)}")
        return lines

    def close(self):
        self._stopping = True
        self._thread.join()
        self.xlib.XCloseDisplay(self.display)
